#pragma once

// The dialog "Додати Алгоритм": an algorithm file is copied into "Alg" and
// gets a button on the chosen tab, in the chosen or a new category, with the
// chosen icon. "Add Image" adds a 32 x 32 bitmap to the palette's icons and
// records it in "Kalcet.ini".

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TTasksForm;
struct TPaletteButton;

class TCustomTaskForm : public QDialog {
    Q_OBJECT

public:
    explicit TCustomTaskForm(TTasksForm &APalette, QWidget *AParent = nullptr);

    // What the browse button does with the chosen file.
    void SetTaskFile(const QString &AFileName);
    // What "Add Image" does with the chosen bitmap; false when it was not added.
    bool AddImage(const QString &AFileName);
    // "Ok": false when nothing was done (category or path empty, or the copy
    // failed, which is shown).
    bool AddAlgorithm();

    void CategoryComboGen();
    void ImageGen();
    TPaletteButton NewActionCreate() const;

    QString TaskPath;
    QLineEdit *beTaskPath;
    QLineEdit *DestPath;
    QComboBox *cbTabSheet;
    QComboBox *cbCategory;
    QButtonGroup *bgIcons;

protected:
    void changeEvent(QEvent *AEvent) override;

private:
    void Retranslate();
    void Browse();
    void BrowseImage();

    TTasksForm &FPalette;
    QGroupBox *FAlgGroup, *FPlaceGroup;
    QLabel *FDestLabel, *FTabLabel, *FCatLabel, *FIconLabel;
    QToolButton *FBrowse;
    QWidget *FIconPanel;
    QGridLayout *FIconGrid;
    QPushButton *FAddImage, *FOk, *FCancel;
};
