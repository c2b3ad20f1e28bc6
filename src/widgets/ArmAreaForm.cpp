/*
 * Lets the user pick a reinforcement bar diameter plus either a bar count or a spacing, and
 * computes the resulting area in the unit of a property grid row. The current pick lives in
 * FChoice. Each change to it calls Compute, which asks ArmArea for FArea and shows ArmAreaCaption
 * in both the window title and the label. ShowControls copies FChoice back onto the two button
 * panels and the count box. Count and spacing exclude each other: a spacing click sets Count to
 * -1, and a positive count clears Step. WriteArea sends the result to the remembered row through
 * the grid's EditValue.
 */
#include "widgets/ArmAreaForm.h"

#include "materials/MaterialTables.h"
#include "model/ComonProcedures.h"
#include "widgets/CategoryButtons.h"
#include "widgets/PropertyGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Step panel captions in button order; ShowControls finds a step's button by its index in this
// array, and StepClicked parses the caption back into the step.
const int StepCaptions[] = {50, 100, 150, 125, 200, 250, 300, 350, 400, 450, 500, 550};
constexpr int PanelButtonWidth = 46;
constexpr int PanelButtonHeight = 24;

// Builds a button panel with a single category, so every button of the panel is addressed as
// category 0.
TCategoryButtons *MakePanel(const QString &ACaption, const QStringList &AButtons, int APerRow,
                            QWidget *AParent)
{
    auto *Panel = new TCategoryButtons(AParent);
    Panel->SetButtonWidth(PanelButtonWidth);
    Panel->SetButtonHeight(PanelButtonHeight);
    Panel->SetAllowReorder(false);
    const int Cat = Panel->AddCategory(ACaption);
    for (const QString &B : AButtons)
        Panel->AddButton(Cat, B);
    // Width for exactly APerRow buttons, as TCategoryButtons lays them out with its padding of 3.
    // For 4 per row: 4·(46+3)+3 = 199, inner width 193, and (193+3)/49 = 4 buttons fit. For 3 per
    // row: 3·49+3 = 150, giving (144+3)/49 = 3.
    const int W = APerRow * (PanelButtonWidth + 3) + 3;
    // Fixes the height to the laid-out height at that width, so all buttons are visible without
    // resizing.
    Panel->setFixedSize(W, Panel->heightForWidth(W));
    return Panel;
}
} // namespace

TArmAreaForm::TArmAreaForm(QWidget *AParent) : QDialog(AParent)
{
    QStringList Diameters, Steps;
    for (const TArmBar &B : arArmArray)
        Diameters << QStringLiteral("ø%1").arg(B.Diameter);
    for (int S : StepCaptions)
        Steps << QString::number(S);
    cbArmDiametr = MakePanel(QStringLiteral("Діаметр арматури, мм"), Diameters, 4, this);
    cbArmStep = MakePanel(QStringLiteral("Крок (на 1 м.п.)"), Steps, 3, this);
    nxseCount = new QSpinBox(this);
    nxseCount->setRange(0, 999);
    nxseCount->setSuffix(QStringLiteral(" шт."));
    lArea = new QLabel(this);
    QFont Bold = lArea->font();
    Bold.setBold(true);
    lArea->setFont(Bold);
    bAddArea = new QPushButton(QStringLiteral("Додати площу"), this);
    bReplaceArea = new QPushButton(QStringLiteral("Замінити площу"), this);
    bReplaceArea->setDefault(true);

    auto *Panels = new QHBoxLayout;
    Panels->addWidget(cbArmDiametr, 0, Qt::AlignTop);
    Panels->addWidget(cbArmStep, 0, Qt::AlignTop);
    auto *CountRow = new QHBoxLayout;
    auto *CountLabel = new QLabel(QStringLiteral("Кількість стержнів:"), this);
    CountLabel->setBuddy(nxseCount);
    CountRow->addWidget(CountLabel);
    CountRow->addWidget(nxseCount);
    CountRow->addStretch(1);
    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(bAddArea);
    Buttons->addWidget(bReplaceArea);
    auto *Main = new QVBoxLayout(this);
    Main->addLayout(Panels);
    Main->addLayout(CountRow);
    Main->addWidget(lArea);
    Main->addLayout(Buttons);
    // The dialog takes its layout's size and cannot be resized.
    Main->setSizeConstraint(QLayout::SetFixedSize);

    connect(cbArmDiametr, &TCategoryButtons::ButtonClicked, this, &TArmAreaForm::DiametrClicked);
    connect(cbArmStep, &TCategoryButtons::ButtonClicked, this, &TArmAreaForm::StepClicked);
    // The panels are no place to hide buttons in: a collapse is undone.
    for (TCategoryButtons *Panel : {cbArmDiametr, cbArmStep})
        connect(Panel, &TCategoryButtons::CategoryCollapsed, this, [this, Panel](int ACat, bool) {
            Panel->SetCollapsed(ACat, false);
            ShowControls();
        });
    connect(nxseCount, &QSpinBox::valueChanged, this, &TArmAreaForm::CountChanged);
    // Adding keeps the dialog open so several areas can be summed, while replacing (below) writes
    // and closes.
    connect(bAddArea, &QPushButton::clicked, this, [this] { WriteArea(true); });
    connect(bReplaceArea, &QPushButton::clicked, this, [this] {
        WriteArea(false);
        accept();
    });

    // Sets a starting choice before the first Compute, so the title and label have text from the
    // start.
    FChoice = TArmAreaChoice{10, -1, 1};
    Compute();
    ShowControls();
}

// QPointer FGrid becomes null if the grid is destroyed, which SourceEdit relies on. A negative
// unit index is reported and replaced by riM2. A null row leaves FRozIndex as it was. Compute then
// recomputes the area in the row's unit.
void TArmAreaForm::SetSourceEdit(TGridRow *ARow)
{
    FSource = ARow;
    FGrid = ARow ? ARow->Grid() : nullptr;
    if (ARow) {
        FRozIndex = ARow->SuffixIndex();
        if (FRozIndex < 0) {
            SoftError(QStringLiteral("Інддекс розмірності не задано при відображені в інспекторі"));
            FRozIndex = riM2;
        }
    }
    Compute();
}

TGridRow *TArmAreaForm::SourceEdit() const
{
    // The grid may have been rebuilt since; a freed row is never touched.
    return FGrid && FGrid->Contains(FSource) ? FSource : nullptr;
}

// Recomputes and redraws the controls on every show, because the window is reused and its source
// row may have changed since it was last open.
void TArmAreaForm::showEvent(QShowEvent *AEvent)
{
    Compute();
    ShowControls();
    QDialog::showEvent(AEvent);
}

void TArmAreaForm::Compute()
{
    FArea = ArmArea(FChoice, FRozIndex);
    const QString Caption = ArmAreaCaption(FChoice, FArea, FRozIndex);
    setWindowTitle(Caption);
    lArea->setText(Caption);
}

void TArmAreaForm::ShowControls()
{
    // The count box shows only positive counts. Blocking its signals stops CountChanged from
    // firing and clearing the chosen step.
    if (FChoice.Count > 0) {
        const QSignalBlocker Block(nxseCount);
        nxseCount->setValue(FChoice.Count);
    }
    SetCountGreyed(FChoice.Count <= 0 && FChoice.Step > 0);
    int Diam = -1;
    // Each panel holds one category, so the selection is (0, button) or cleared with -1.
    for (int I = 0; I < ArmArrayCount; ++I)
        if (arArmArray[I].Diameter == FChoice.Diametr)
            Diam = I;
    cbArmDiametr->SetSelected(Diam >= 0 ? 0 : -1, Diam);
    int StepButton = -1;
    for (int I = 0; I < int(std::size(StepCaptions)); ++I)
        if (FChoice.Step > 0 && StepCaptions[I] == FChoice.Step)
            StepButton = I;
    cbArmStep->SetSelected(StepButton >= 0 ? 0 : -1, StepButton);
}

void TArmAreaForm::SetCountGreyed(bool AGreyed)
{
    // Greyed, not disabled: typing a count is how the user leaves the spacing.
    QPalette P = palette();
    // With nothing greyed, the text colour stays the window's normal one.
    if (AGreyed)
        P.setColor(QPalette::Text, palette().color(QPalette::Disabled, QPalette::WindowText));
    nxseCount->setPalette(P);
}

void TArmAreaForm::DiametrClicked(int ACategory, int AButton)
{
    bool Ok = false;
    // The caption is "ø" followed by the diameter, so mid(1) drops the sign; an unparsable caption
    // leaves the choice unchanged.
    const int D = cbArmDiametr->Button(ACategory, AButton).Caption.mid(1).toInt(&Ok);
    if (!Ok)
        return;
    FChoice.Diametr = D;
    Compute();
}

void TArmAreaForm::StepClicked(int ACategory, int AButton)
{
    bool Ok = false;
    const int S = cbArmStep->Button(ACategory, AButton).Caption.toInt(&Ok);
    if (!Ok)
        return;
    {
        // Blocked so CountChanged does not run for the reset; Count becomes -1 below, which marks
        // the spacing mode.
        const QSignalBlocker Block(nxseCount);
        nxseCount->setValue(0);
    }
    FChoice.Count = -1;
    FChoice.Step = S;
    SetCountGreyed(true);
    Compute();
}

void TArmAreaForm::CountChanged(int AValue)
{
    // A count of zero keeps any chosen spacing. A positive count switches to count mode and clears
    // the step selection.
    FChoice.Count = AValue;
    if (AValue > 0) {
        cbArmStep->SetSelected(-1, -1);
        SetCountGreyed(false);
        FChoice.Step = -1;
    }
    Compute();
}

void TArmAreaForm::WriteArea(bool AAdd)
{
    // Does nothing when no row was given or the row is no longer in its grid.
    TGridRow *Row = SourceEdit();
    if (!Row)
        return;
    // A row that holds no number adds to nothing.
    const TTypedNumber Old = AAdd ? ReadTypedNumber(Row->Value()) : TTypedNumber();
    // As if typed: the row's owner hears of it and stores it.
    FGrid->EditValue(Row, NumberText(Old.Ok() ? Old.Value + FArea : FArea));
}
