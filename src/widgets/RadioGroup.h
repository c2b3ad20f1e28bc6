#pragma once

// A captioned group of radio buttons chosen by index, the way the pickers'
// lists of kinds are laid out. Setting the index from code raises nothing;
// a click by the user raises Clicked.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    TRadioGroup(const QString &ACaption, const QStringList &AItems, QWidget *AParent = nullptr);

    int Count() const;
    QRadioButton *Button(int AIndex) const;
    // -1 when no button is checked.
    int ItemIndex() const;
    void SetItemIndex(int AIndex);

Q_SIGNALS:
    void Clicked(int AIndex);

private:
    QButtonGroup *FGroup;
};
