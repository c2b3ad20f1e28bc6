#pragma once

// The concrete editor ("БЕТОН"): type, hardening, class and density mark of a
// concrete of the older norms, chosen on a working copy so that every choice
// narrows the next exactly as the concrete itself does. "ОК" hands the
// choices to the concrete; closing the window any other way drops them.

#include "materials/ConClass.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QPushButton;
class TRadioGroup;

// Gives ADst the four choices of ASrc together (TConClass::ApplyChoices, in
// the order that keeps each one valid: type, hardening, density mark, class).
// A choice ADst refuses is reported through SoftError and ADst stays as it
// was.
void ApplyConChoices(TConClass &ADst, const TConClass &ASrc);

class TMatConForm : public QDialog {
    Q_OBJECT

public:
    explicit TMatConForm(QWidget *AParent = nullptr);
    ~TMatConForm() override;

    // The concrete to edit; set before showing. Not owned.
    void SetCon(TConClass *ACon) { FCon = ACon; }
    TConClass *Con() const { return FCon; }
    // The working copy while the window is shown, null otherwise.
    TConClass *WorkingCopy() const { return TMTConClass.get(); }
    bool SaveChenge() const { return fSaveChenge; }

    void done(int AResult) override;

    TRadioGroup *ConTypeRadio;
    TRadioGroup *HardTypeRadio;
    QComboBox *ConClassCombo;
    QComboBox *DenTypeCombo;
    QPushButton *OKButton;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void FillControls();
    void TypeClicked(int AIndex);
    void HardClicked(int AIndex);
    void ClassChanged(int AIndex);
    void DenChanged(int AIndex);

    TConClass *FCon = nullptr;
    std::unique_ptr<TConClass> TMTConClass;
    bool fSaveChenge = false;
    bool FFilling = false;
};
