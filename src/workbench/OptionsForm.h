#pragma once

// The options dialog ("Настройки"): the unit and the number of decimals in
// which each kind of value is shown and reported, and the report's text
// styles and switches. Styles are edited on a working copy; "Прийняти"
// stores everything, "ОК" stores it and reloads the current task so its
// inputs take the new units, "Відмінити" drops what was not stored.

#include "tasks/TextStyles.h"

#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class TColorBox;

class TOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget *AParent = nullptr);
    ~TOptionsForm() override;

    // The unit and precision lists of a unit-set entry; null for the
    // coefficient entry, which has no group.
    QComboBox *UnitList(int AEntry) const;
    QComboBox *PrecisionList(int AEntry) const;

    // The dialog's parts, named as the settings name them.
    QTabWidget *PageControl;
    QComboBox *cbTextElements;
    TColorBox *cobTextElColor;
    QPushButton *bTextElFont;
    QCheckBox *cbShowFormulTip;
    QCheckBox *cbShowConvertCof;
    QCheckBox *cbShowInFormulaRoz;
    QCheckBox *cbMakeReducedReport;
    QPushButton *bApply;
    QPushButton *bOK;
    QPushButton *bCancel;
    // A report in the styles being edited.
    QTextBrowser *ReportSample;

    // The working copy of the report styles while the dialog is shown.
    const std::optional<TTextElements> &WorkingCopy() const { return TMTRprtSetUser; }
    int PrevIndex() const { return FPrevIndex; }
    // The font the font dialog holds (what "Шрифт" chose last).
    const QFont &DialogFont() const { return FDialogFont; }
    // What "Шрифт" asks; the font dialog unless replaced (tests). False when
    // the user cancels.
    std::function<bool(QFont &AFont)> PickFont;

    // The steps of the dialog, also for tests.
    void UnitsSheetInit();
    void ReportSheetInit();
    void Apply();

    void done(int AResult) override;

Q_SIGNALS:
    // After "Прийняти" or "ОК" stored the options.
    void Applied();
    // "ОК": the current task is to be opened again in the new units.
    void ReloadTask();

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    QWidget *MakeUnitsPage();
    QWidget *MakeReportPage();
    void UnitSheetComboGen();
    void USUChange();
    void ReportOptionChange();
    void GetRprtShtValues(int AIndex);
    void SetRprtShtValues(int AIndex);
    void StoreShownInto(TTextElement &AElement) const;
    void ElementChosen(int AIndex);
    void ChooseFont();
    void UpdateSample();

    struct TGroup;
    std::vector<TGroup> FGroups;
    std::optional<TTextElements> TMTRprtSetUser;
    int FPrevIndex = -1;
    QFont FDialogFont;
    bool FFilling = false;
};

// A report of a few lines (a comment with a norm reference, a formula, a
// condition that holds and one that does not) written with the styles and
// switches given, as single-byte rich text.
QByteArray ReportSampleRtf(const TTextElements &AStyles, bool AShowConvertCof,
                           bool AShowRozInFormula);
