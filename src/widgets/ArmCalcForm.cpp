/*
 * Shows a fixed table with one row per bar diameter from arArmArray: a bold diameter column, then
 * ArmCalcNumberColumns area columns, the last labelled "n". The user types a required area, a bar
 * count n and a unit. FillValues asks ArmCalcRowValues for each row's numbers and caches them in
 * FCells. Colour asks ArmCalcMarked about each cached cell against the typed area, paints marked
 * cells red, and records the result in FMarked. CellValue and CellMarked read those caches.
 * Changing the area recolours only. Changing n refills and recolours. Changing the unit only
 * refills.
 */
#include "widgets/ArmCalcForm.h"

#include "materials/MaterialTables.h"
#include "model/ComonProcedures.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The diameter column plus the number columns; the header list below is built with eleven labels
// to match.
constexpr int ColumnCount = 1 + ArmCalcNumberColumns;
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
} // namespace

TArmCalcForm::TArmCalcForm(QWidget *AParent) : QDialog(AParent)
{
    setWindowTitle(QStringLiteral("Підбір армування"));
    NextGrid = new QTableWidget(ArmArrayCount, ColumnCount, this);
    QStringList Headers{QStringLiteral("Діаметр")};
    for (int K = 1; K <= 9; ++K)
        Headers << QString::number(K);
    Headers << QStringLiteral("n");
    NextGrid->setHorizontalHeaderLabels(Headers);
    NextGrid->verticalHeader()->hide();
    NextGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NextGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row height 20 is reused below to size the table so every row fits.
    NextGrid->verticalHeader()->setDefaultSectionSize(20);
    NextGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    NextGrid->horizontalHeader()->setDefaultSectionSize(58);
    NextGrid->setColumnWidth(0, 62);
    QFont Bold = NextGrid->font();
    Bold.setBold(true);
    // Every cell gets an item up front, because FillValues and Colour call item() and need it to
    // be non-null.
    for (int R = 0; R < ArmArrayCount; ++R)
        for (int C = 0; C < ColumnCount; ++C) {
            auto *Item = new QTableWidgetItem;
            Item->setTextAlignment(C == 0 ? Qt::Alignment(Qt::AlignCenter)
                                          : Qt::AlignRight | Qt::AlignVCenter);
            if (C == 0)
                Item->setFont(Bold);
            if (C == ColumnCount - 1)
                Item->setForeground(Blue);
            NextGrid->setItem(R, C, Item);
        }
    // Sums the fixed column widths plus both frames. With eleven columns that is 62 + 10·58 = 642
    // pixels plus two frame widths.
    int W = 2 * NextGrid->frameWidth();
    for (int C = 0; C < ColumnCount; ++C)
        W += NextGrid->columnWidth(C);
    NextGrid->setFixedSize(W, NextGrid->horizontalHeader()->sizeHint().height() +
                                  ArmArrayCount * 20 + 2 * NextGrid->frameWidth());
    // The fixed size already fits every row and column, so scroll bars would only take space.
    NextGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NextGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    NxNumberEdit = new QDoubleSpinBox(this);
    NxNumberEdit->setRange(0, 1e6);
    NxNumberEdit->setDecimals(3);
    NxNumberEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    NxNumberEdit->setMinimumWidth(90);
    Label3 = new QLabel(QStringLiteral("см2"), this);
    NxSpinEdit = new QSpinBox(this);
    // n starts at 10 and can never be 0.
    NxSpinEdit->setRange(1, 999);
    NxSpinEdit->setValue(10);
    rbMm2 = new QRadioButton(QStringLiteral("мм2"), this);
    rbCm2 = new QRadioButton(QStringLiteral("см2"), this);
    rbCm2->setChecked(true);

    auto *Controls = new QHBoxLayout;
    auto *AreaLabel = new QLabel(QStringLiteral("Площа арматури:"), this);
    AreaLabel->setBuddy(NxNumberEdit);
    Controls->addWidget(AreaLabel);
    Controls->addWidget(NxNumberEdit);
    Controls->addWidget(Label3);
    Controls->addSpacing(16);
    auto *NLabel = new QLabel(QStringLiteral("n="), this);
    NLabel->setBuddy(NxSpinEdit);
    Controls->addWidget(NLabel);
    Controls->addWidget(NxSpinEdit);
    Controls->addStretch(1);
    Controls->addWidget(rbMm2);
    Controls->addWidget(rbCm2);
    auto *Main = new QVBoxLayout(this);
    Main->addWidget(NextGrid);
    Main->addLayout(Controls);
    Main->setSizeConstraint(QLayout::SetFixedSize);

    // The cell values do not depend on the required area, so only the marking is redone.
    connect(NxNumberEdit, &QDoubleSpinBox::valueChanged, this, [this](double AValue) {
        FValue = AValue;
        Colour();
    });
    connect(NxSpinEdit, &QSpinBox::valueChanged, this, [this] {
        FillValues();
        Colour();
    });
    // toggled fires on rbCm2 whether it turns on or off, so this one connection covers both radio
    // buttons.
    connect(rbCm2, &QRadioButton::toggled, this, &TArmCalcForm::UnitChanged);

    // FillValues must run before Colour, which indexes FCells by row and column.
    FillValues();
    Colour();
}

void TArmCalcForm::UnitChanged()
{
    Label3->setText(rbCm2->isChecked() ? QStringLiteral("см2") : QStringLiteral("мм2"));
    // The marks stay on the cells they were made for: the required area was
    // typed for the old unit.
    FillValues();
}

// Millimetre values show one decimal, centimetre values three. FCells is rebuilt in table row
// order, so FCells[R] always matches row R.
void TArmCalcForm::FillValues()
{
    const bool Cm2 = rbCm2->isChecked();
    const int Decimals = Cm2 ? 3 : 1;
    FCells.clear();
    for (int R = 0; R < ArmArrayCount; ++R) {
        FCells.push_back(ArmCalcRowValues(R, NxSpinEdit->value(), Cm2));
        NextGrid->item(R, 0)->setText(QStringLiteral("ø%1").arg(arArmArray[R].Diameter));
        for (int C = 0; C < ArmCalcNumberColumns; ++C) {
            NextGrid->item(R, C + 1)->setText(NumberText(FCells.back()[size_t(C)], 'f', Decimals));
        }
    }
}

void TArmCalcForm::Colour()
{
    // One all-false array per bar row is created before marking.
    FMarked.assign(size_t(ArmArrayCount), {});
    // Unmarked cells return to the palette's text colour; the "n" column keeps its blue.
    const QColor Black = palette().color(QPalette::Text);
    for (int R = 0; R < ArmArrayCount; ++R)
        for (int C = 0; C < ArmCalcNumberColumns; ++C) {
            const bool Marked = ArmCalcMarked(FCells[size_t(R)][size_t(C)], FValue);
            FMarked[size_t(R)][size_t(C)] = Marked;
            NextGrid->item(R, C + 1)->setForeground(Marked                          ? Red
                                                    : C == ArmCalcNumberColumns - 1 ? Blue
                                                                                    : Black);
        }
}

// Column numbering follows the table, with 0 the diameter column, so cache column = AColumn − 1.
// Out-of-range indices give 0.
double TArmCalcForm::CellValue(int ARow, int AColumn) const
{
    if (ARow < 0 || ARow >= int(FCells.size()) || AColumn < 1 || AColumn > ArmCalcNumberColumns)
        return 0;
    return FCells[size_t(ARow)][size_t(AColumn - 1)];
}

// Uses the same indexing as CellValue; out-of-range indices or a form not yet coloured give false.
bool TArmCalcForm::CellMarked(int ARow, int AColumn) const
{
    if (ARow < 0 || ARow >= int(FMarked.size()) || AColumn < 1 || AColumn > ArmCalcNumberColumns)
        return false;
    return FMarked[size_t(ARow)][size_t(AColumn - 1)];
}
