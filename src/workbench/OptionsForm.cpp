/*
 * Runs the options dialog, which has two pages: unit and precision lists for each quantity type,
 * and report text styles and switches with a live sample report. The unit page reads its choices
 * from USU and writes them back in USUChange. The report page edits the styles held in
 * TMTRprtSetUser, which is taken from ReportSetUser() on each showing and written back only by
 * ReportOptionChange. The colour and font of the element on show live in the colour box and
 * FDialogFont until another element is chosen or Apply runs. FFilling makes the signal handlers
 * ignore changes that the code itself makes while filling the widgets.
 */
#include "OptionsForm.h"

#include "ColorBox.h"
#include "Language.h"
#include "calc/UnitSet.h"
#include "calc/Vars.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/CalcReport.h"
#include "tasks/KalcetIni.h"
#include "tasks/RtfReader.h"
#include "tasks/RtfToHtml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr int PrecisionCount = 13;

// One group box per quantity type: its title, its unit set entry, the value type used to list its
// units, the object names of its two lists, and its grid cell.
struct TGroupDef {
    const char *Title;
    TUnitSet::TEntry Entry;
    TValType Type;
    const char *UnitName;
    const char *PrecName;
    int Row, Column;
};

// Thirteen groups in two columns, rows 0 to 6, with only the left cell used in row 6. Titles are
// only marked here; tr() translates them in the "TOptionsForm" context when the page is built.
const TGroupDef GroupDefs[] = {
    {QT_TRANSLATE_NOOP("TOptionsForm", "РОЗМІРИ ПЕРЕРІЗІВ"), TUnitSet::usCrossSection,
     vtCrossSection, "cbSection", "cbSecPrecision", 0, 0},
    {QT_TRANSLATE_NOOP("TOptionsForm", "СИЛИ"), TUnitSet::usForse, vtForse, "cbForse",
     "cbForsPrecision", 0, 1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "ЛІНІЙНІ РОЗМІРИ"), TUnitSet::usLength, _vtLinear,
     "cbLinear", "cbLinPrecision", 1, 0},
    {QT_TRANSLATE_NOOP("TOptionsForm", "МОМЕНТИ"), TUnitSet::usMoment, vtMoment, "cbMoment",
     "cbMomPrecision", 1, 1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "ПЕРЕМІЩЕННЯ"), TUnitSet::usDisplasment, vtDisplasment,
     "cbDispacement", "cbDispacementPrec", 2, 0},
    {QT_TRANSLATE_NOOP("TOptionsForm", "РОЗПОДІЛЕНЕ НАВАНТ..."), TUnitSet::usDestrebutedForse,
     vtDestrebutedForse, "cbDestForse", "cbDestForsePrec", 2, 1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "ПЛОЩІ"), TUnitSet::usArea, vtArea, "cbArea",
     "cbAreaPrecision", 3, 0},
    {QT_TRANSLATE_NOOP("TOptionsForm", "НАПРУЖЕННЯ"), TUnitSet::usPresser, vtPresser, "cbPressure",
     "cbPrePrecision", 3, 1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "ОБ'ЄМ"), TUnitSet::usVolume, vtVolume, "cbVolume",
     "cbVolumePrecision", 4, 0},
    {QT_TRANSLATE_NOOP("TOptionsForm", "ОБ'ЄМНА МАСА"), TUnitSet::usUnitWeight, vtUnitWeight,
     "cbWeight", "cbWeightPrec", 4, 1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "МОМЕНТ ІНЕРЦІЇ"), TUnitSet::usIMoment, vtIMoment,
     "cbIMoment", "cbIMomentPrecision", 5, 0},
    {QT_TRANSLATE_NOOP("TOptionsForm", "КРИВИЗНА"), TUnitSet::usCurvature, vtCurvature,
     "cbCurvature", "cbCurvaturePrecision", 5, 1},
    {QT_TRANSLATE_NOOP("TOptionsForm", "ПЛОЩІ АРМАТУРИ"), TUnitSet::usArmArea, vtArmArea,
     "cbArmArea", "cbArmAreaPrecision", 6, 0},
};

QFont FontOf(const TTextElement &AElement)
{
    QFont F(AElement.FFont);
    // A size of zero or less falls back to 10 points. Each style bit sets one font flag.
    F.setPointSize(AElement.FSize > 0 ? AElement.FSize : 10);
    F.setBold(AElement.FStyle & fsBold);
    F.setItalic(AElement.FStyle & fsItalic);
    F.setUnderline(AElement.FStyle & fsUnderline);
    F.setStrikeOut(AElement.FStyle & fsStrikeOut);
    return F;
}

// The inverse of FontOf's style part; other font attributes are not kept.
TFontStyles StyleOf(const QFont &AFont)
{
    TFontStyles S = 0;
    if (AFont.bold())
        S |= fsBold;
    if (AFont.italic())
        S |= fsItalic;
    if (AFont.underline())
        S |= fsUnderline;
    if (AFont.strikeOut())
        S |= fsStrikeOut;
    return S;
}

QColor ColorOf(TColor AColor)
{
    qint32 R, G, B;
    TColorToRGB(AColor, R, G, B);
    // Built from the three channels that TColorToRGB yields; alpha stays opaque.
    return QColor(R, G, B);
}

// A check box whose caption wraps: the label beside it toggles it too.
class TWrapLabel : public QLabel {
public:
    TWrapLabel(const QString &AText, QCheckBox *ABox) : QLabel(AText), FBox(ABox)
    {
        setWordWrap(true);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *AEvent) override
    {
        // Toggles only on a left-button release inside the label, so a press dragged off the label
        // is cancelled, as it is on a button.
        if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
            FBox->toggle();
    }

private:
    QCheckBox *FBox;
};

// Puts the given styles and switches in place for as long as it lives.
class TReportStyleScope {
public:
    // Saves ReportSetUser() and ReportOptions() before overwriting them. The destructor puts both
    // back, also when the sample report throws, so the preview settings do not stay in effect.
    TReportStyleScope(const TTextElements &AStyles, bool AConvertCof, bool ARozInFormula)
        : FStyles(ReportSetUser()), FOptions(ReportOptions())
    {
        ReportSetUser() = AStyles;
        ReportOptions().fShowConvertCof = AConvertCof;
        ReportOptions().fShowRozInFormula = ARozInFormula;
    }
    ~TReportStyleScope()
    {
        ReportSetUser() = FStyles;
        ReportOptions() = FOptions;
    }

private:
    TTextElements FStyles;
    TReportOptions FOptions;
};

// The precision and the shown unit come from USU for the given type, so the sample follows the
// current unit settings.
TVar *AddSampleVar(TVars &AVars, const QString &AName, double AValue, TValType AType,
                   const QString &AInRoz, const QString &ADescript)
{
    auto V =
        std::make_unique<TVar>(AValue, AType, AInRoz, AName, USU.GetPrecByType(AType), ADescript);
    V->Roz().SetStrRoz(USU.GetRozByType(AType));
    return AVars.Add(std::move(V));
}

} // namespace

// Renders a fixed sample with one comment, one formula and two conditions over seven variables,
// with the given styles and switches in force only for this call.
QByteArray ReportSampleRtf(const TTextElements &AStyles, bool AShowConvertCof,
                           bool AShowRozInFormula)
{
    // Declared before R, so it is destroyed after the report has been rendered and released.
    const TReportStyleScope Scope(AStyles, AShowConvertCof, AShowRozInFormula);
    TVars Vars;
    AddSampleVar(Vars, QStringLiteral("b"), 300, vtCrossSection, QStringLiteral("мм"),
                 QStringLiteral("Ширина перерізу"));
    AddSampleVar(Vars, QStringLiteral("h_0"), 56, vtCrossSection, QStringLiteral("см"),
                 QStringLiteral("Робоча висота"));
    AddSampleVar(Vars, QStringLiteral("gamma_b2"), 0.9, vtCof, QString(),
                 QStringLiteral("Коефіцієнт умов роботи"));
    TVar *A = AddSampleVar(Vars, QStringLiteral("A"), 0, vtArea, QStringLiteral("см^2"),
                           QStringLiteral("Площа перерізу"));
    // 0.3 and 0.56 are b (300 мм) and h_0 (56 см) written in metres, so A holds b*h_0 = 0.168.
    A->SetValueCi(0.3 * 0.56);
    TVar *X = AddSampleVar(Vars, QStringLiteral("x"), 0, vtCrossSection, QStringLiteral("см"),
                           QStringLiteral("Висота стиснутої зони"));
    X->SetValueCi(0.12);
    TVar *Limit =
        AddSampleVar(Vars, QStringLiteral("L"), 0, vtCrossSection, QStringLiteral("см"), QString());
    Limit->SetValueCi(0.6 * 0.56);
    TVar *Big =
        AddSampleVar(Vars, QStringLiteral("R"), 0, vtCrossSection, QStringLiteral("см"), QString());
    Big->SetValueCi(0.1 * 0.56);

    TCalcReport R;
    R.SetVars(&Vars);
    R.AddComment(QStringLiteral("Площа перерізу бетону [п. 3.15 СНиП 2.03.01-84]"));
    R.AddFormula(QStringLiteral("b*h_0"), *A);
    // The formulas are read with the decimal separator in force, as those
    // of an algorithm are.
    const auto Formula = [](QString AText) {
        // With ',' in force, "0.6" becomes "0,6".
        AText.replace(QLatin1Char('.'), DecimalSeparator());
        return AText;
    };
    // x = 0.12 against L = 0.6*0.56 = 0.336 holds and against R = 0.1*0.56 = 0.056 fails. The
    // flags passed here (true, then false) agree with those results.
    R.AddCondition(Formula(QStringLiteral("x<=0.6*h_0")), true, X, Limit, false);
    R.AddCondition(Formula(QStringLiteral("x<=0.1*h_0")), false, X, Big, false);
    return R.GetRTFText();
}

// Ties one GroupDefs row to its two lists; Def points into the static table.
struct TOptionsForm::TGroup {
    const TGroupDef *Def;
    QComboBox *Unit;
    QComboBox *Prec;
};

TOptionsForm::TOptionsForm(QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(tr("Настройки"));
    setMinimumSize(300, 540);

    PageControl = new QTabWidget(this);
    PageControl->addTab(MakeUnitsPage(), tr("Одиниці виміру"));
    PageControl->addTab(MakeReportPage(), tr("Звіт розрахунку"));

    bApply = new QPushButton(tr("Прийняти"));
    bOK = new QPushButton(tr("ОК"));
    bCancel = new QPushButton(tr("Відмінити"));
    bOK->setDefault(true);
    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(bApply);
    Buttons->addWidget(bOK);
    Buttons->addWidget(bCancel);

    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(PageControl, 1);
    Layout->addLayout(Buttons);

    connect(bApply, &QPushButton::clicked, this, &TOptionsForm::Apply);
    // OK applies the settings, asks for the task to be reloaded and then closes. The Apply button
    // on its own emits no ReloadTask.
    connect(bOK, &QPushButton::clicked, this, [this] {
        Apply();
        Q_EMIT ReloadTask();
        accept();
    });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

    // PickFont is a replaceable hook. It changes AFont only when the font dialog is accepted, and
    // it returns whether it was.
    PickFont = [this](QFont &AFont) {
        bool Ok = false;
        const QFont F = QFontDialog::getFont(&Ok, AFont, this, tr("Шрифт"));
        if (Ok)
            AFont = F;
        return Ok;
    };
    // The lists are filled once here. Their choices are set here and set again from USU on each
    // showing.
    UnitSheetComboGen();
    UnitsSheetInit();
    resize(520, 660);
}

TOptionsForm::~TOptionsForm() = default;

QWidget *TOptionsForm::MakeUnitsPage()
{
    // Scrolled rather than squeezed when the window is short.
    auto *Scroll = new QScrollArea;
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    auto *Page = new QWidget;
    Scroll->setWidget(Page);
    auto *Grid = new QGridLayout(Page);
    Grid->setVerticalSpacing(4);
    // The precision lists are tinted apart from the unit lists above them.
    QPalette Tint = palette();
    Tint.setColor(QPalette::Base, QColor(255, 255, 225));
    Tint.setColor(QPalette::Button, QColor(255, 255, 225));
    // FGroups is built in GroupDefs order. UnitList, PrecisionList and the other loops find a
    // group by walking this vector.
    for (const TGroupDef &D : GroupDefs) {
        auto *Box = new QGroupBox(tr(D.Title));
        auto *V = new QVBoxLayout(Box);
        V->setContentsMargins(6, 2, 6, 4);
        V->setSpacing(3);
        TGroup G{&D, new QComboBox, new QComboBox};
        G.Unit->setObjectName(QString::fromLatin1(D.UnitName));
        G.Prec->setObjectName(QString::fromLatin1(D.PrecName));
        G.Prec->setPalette(Tint);
        G.Prec->setAutoFillBackground(true);
        V->addWidget(G.Unit);
        V->addWidget(G.Prec);
        Grid->addWidget(Box, D.Row, D.Column);
        FGroups.push_back(G);
    }
    // Row 7 is the first row below the last group; stretching it keeps the boxes packed at the
    // top.
    Grid->setRowStretch(7, 1);
    return Scroll;
}

QWidget *TOptionsForm::MakeReportPage()
{
    auto *Page = new QWidget;
    auto *Layout = new QVBoxLayout(Page);

    auto *Elements = new QGroupBox(tr("Елементи тексту"));
    auto *E = new QGridLayout(Elements);
    cbTextElements = new QComboBox;
    cbTextElements->setObjectName(QStringLiteral("cbTextElements"));
    cobTextElColor = new TColorBox;
    cobTextElColor->setObjectName(QStringLiteral("cobTextElColor"));
    bTextElFont = new QPushButton(tr("Шрифт"));
    bTextElFont->setObjectName(QStringLiteral("bTextElFont"));
    E->addWidget(cbTextElements, 0, 0, 1, 2);
    E->addWidget(cobTextElColor, 1, 0);
    E->addWidget(bTextElFont, 1, 1);
    E->setColumnStretch(0, 1);
    Layout->addWidget(Elements);

    auto *Report = new QGroupBox(tr("Звіт розрахунку"));
    auto *R = new QVBoxLayout(Report);
    cbShowFormulTip = new QCheckBox(tr("Показувати пояснення до формул"));
    cbShowConvertCof = new QCheckBox(tr("Показувати коефіцієнти переведення"));
    cbShowInFormulaRoz = new QCheckBox(tr("Показувати розмірності в тілі формули"));
    cbMakeReducedReport = new QCheckBox;
    R->addWidget(cbShowFormulTip);
    R->addWidget(cbShowConvertCof);
    R->addWidget(cbShowInFormulaRoz);
    auto *Reduced = new QHBoxLayout;
    Reduced->addWidget(cbMakeReducedReport, 0, Qt::AlignTop);
    auto *ReducedText = new TWrapLabel(
        tr("Формувати скорочений звіт при розрахунку циклічних блоків. Якщо ця опція "
           "вимкнена то звіт формуєтья незалежно від налаштувань алгоритму"),
        cbMakeReducedReport);
    // The check box has no text of its own, so the wrapped caption becomes its accessible name.
    cbMakeReducedReport->setAccessibleName(ReducedText->text());
    Reduced->addWidget(ReducedText, 1);
    R->addLayout(Reduced);
    Layout->addWidget(Report);

    auto *SampleBox = new QGroupBox(tr("Зразок звіту"));
    auto *S = new QVBoxLayout(SampleBox);
    ReportSample = new QTextBrowser;
    ReportSample->setObjectName(QStringLiteral("ReportSample"));
    S->addWidget(ReportSample);
    Layout->addWidget(SampleBox, 1);

    // The sample is redrawn by a change of element, colour or font, and by the two switches that
    // ReportSampleRtf takes. cbShowFormulTip and cbMakeReducedReport do not change the sample.
    connect(cbTextElements, &QComboBox::currentIndexChanged, this, &TOptionsForm::ElementChosen);
    connect(cobTextElColor, &TColorBox::ColorChanged, this, [this] { UpdateSample(); });
    connect(bTextElFont, &QPushButton::clicked, this, &TOptionsForm::ChooseFont);
    for (QCheckBox *B : {cbShowConvertCof, cbShowInFormulaRoz})
        connect(B, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    return Page;
}

QComboBox *TOptionsForm::UnitList(int AEntry) const
{
    // A linear search by entry. It returns nullptr when no group has that entry; PrecisionList
    // below works the same way.
    for (const TGroup &G : FGroups)
        if (G.Def->Entry == AEntry)
            return G.Unit;
    return nullptr;
}

QComboBox *TOptionsForm::PrecisionList(int AEntry) const
{
    for (const TGroup &G : FGroups)
        if (G.Def->Entry == AEntry)
            return G.Prec;
    return nullptr;
}

void TOptionsForm::UnitSheetComboGen()
{
    QStringList Precisions;
    QString P = QStringLiteral("0.");
    for (int I = 0; I < PrecisionCount; ++I)
        Precisions << (P += QLatin1Char('0'));
    for (TGroup &G : FGroups) {
        // split always yields at least one piece, so removeLast always has something to drop: the
        // piece after the final '\n'.
        QStringList Units = PosibleRozByType(G.Def->Type, fShowRozMask).split(QLatin1Char('\n'));
        Units.removeLast();
        G.Unit->clear();
        G.Unit->addItems(Units);
        G.Prec->clear();
        G.Prec->addItems(Precisions);
    }
}

void TOptionsForm::UnitsSheetInit()
{
    TRoz Mask;
    Mask.SetRozMask(fShowRozMask);
    for (TGroup &G : FGroups) {
        // The set holds a pressure unit in full; the list may show its
        // short name.
        const QString Unit = USU.GetRoz(G.Def->Entry);
        // If neither the full name nor its masked form is listed, Index stays -1 and the list
        // shows no choice.
        int Index = G.Unit->findText(Unit);
        if (Index < 0)
            Index = G.Unit->findText(Mask.GetRozMask(Unit));
        G.Unit->setCurrentIndex(Index);
        // A stored precision P selects index P-1. For example, precision 3 selects "0.000", and
        // any value outside 1 to 13 leaves no choice.
        const int Prec = USU.GetPrec(G.Def->Entry) - 1;
        G.Prec->setCurrentIndex(Prec >= 0 && Prec < G.Prec->count() ? Prec : -1);
    }
}

void TOptionsForm::ReportSheetInit()
{
    // While FFilling is set, the signals that filling raises are ignored by ElementChosen and
    // UpdateSample. A single sample render follows at the end.
    FFilling = true;
    // Each showing starts from the styles in use, so edits reach ReportSetUser() only through
    // ReportOptionChange.
    TMTRprtSetUser = ReportSetUser();
    cbTextElements->clear();
    for (const TTextElement &E : *TMTRprtSetUser)
        cbTextElements->addItem(E.GetStrTypeName(Language::Current()));
    cbTextElements->setCurrentIndex(TMTRprtSetUser->empty() ? -1 : 0);
    // FPrevIndex records which element the colour box and FDialogFont belong to, so their values
    // can be stored back before another element is shown.
    FPrevIndex = cbTextElements->currentIndex();
    GetRprtShtValues(FPrevIndex);
    const TReportOptions &O = ReportOptions();
    cbShowFormulTip->setChecked(O.fShowFormuaTip);
    cbShowConvertCof->setChecked(O.fShowConvertCof);
    cbShowInFormulaRoz->setChecked(O.fShowRozInFormula);
    cbMakeReducedReport->setChecked(O.fGlobalMakeReducedReport);
    FFilling = false;
    UpdateSample();
}

void TOptionsForm::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // Coming back from a minimised window is no new showing.
    if (AEvent->spontaneous())
        return;
    // Units are read again as well, because USU may have changed since the last showing.
    UnitsSheetInit();
    ReportSheetInit();
}

void TOptionsForm::GetRprtShtValues(int AIndex)
{
    // An index out of range, including -1 for an empty list, leaves the shown values as they are.
    if (!TMTRprtSetUser || AIndex < 0 || AIndex >= int(TMTRprtSetUser->size()))
        return;
    const TTextElement &E = (*TMTRprtSetUser)[size_t(AIndex)];
    // FFilling is put back to its earlier value rather than cleared, because ReportSheetInit calls
    // this while FFilling is already set. Setting the colour here therefore does not trigger a
    // sample render.
    const bool Was = FFilling;
    FFilling = true;
    cobTextElColor->SetSelected(ColorOf(E.FColor));
    FDialogFont = FontOf(E);
    FFilling = Was;
}

void TOptionsForm::StoreShownInto(TTextElement &AElement) const
{
    // A font without a point size (pointSize() is -1) keeps the element's size, and an invalid
    // colour keeps the element's colour.
    if (FDialogFont.pointSize() > 0)
        AElement.FSize = FDialogFont.pointSize();
    AElement.FStyle = StyleOf(FDialogFont);
    AElement.FFont = FDialogFont.family();
    const QColor C = cobTextElColor->Selected();
    if (C.isValid())
        AElement.FColor = RGBToTColor(C.red(), C.green(), C.blue());
}

void TOptionsForm::SetRprtShtValues(int AIndex)
{
    if (TMTRprtSetUser && AIndex >= 0 && AIndex < int(TMTRprtSetUser->size()))
        StoreShownInto((*TMTRprtSetUser)[size_t(AIndex)]);
}

void TOptionsForm::ElementChosen(int AIndex)
{
    if (FFilling)
        return;
    // Order matters: the element that was on show is saved under FPrevIndex before FPrevIndex
    // moves. Otherwise its edits would be lost or written onto the new element.
    SetRprtShtValues(FPrevIndex);
    FPrevIndex = AIndex;
    GetRprtShtValues(AIndex);
    UpdateSample();
}

void TOptionsForm::ChooseFont()
{
    // The dialog works on a copy, so cancelling it leaves FDialogFont unchanged.
    QFont F = FDialogFont;
    if (PickFont && PickFont(F)) {
        FDialogFont = F;
        UpdateSample();
    }
}

void TOptionsForm::UpdateSample()
{
    if (FFilling || !TMTRprtSetUser)
        return;
    // What is shown for the element counts, though not stored yet.
    TTextElements Styles = *TMTRprtSetUser;
    if (FPrevIndex >= 0 && FPrevIndex < int(Styles.size()))
        StoreShownInto(Styles[size_t(FPrevIndex)]);
    // An EKalcetError raised while building or converting the sample is shown as text in place of
    // the sample.
    try {
        const QByteArray Rtf =
            ReportSampleRtf(Styles, cbShowConvertCof->isChecked(), cbShowInFormulaRoz->isChecked());
        ReportSample->setHtml(QString::fromUtf8(RtfDocumentToHtml(ParseRtf(Rtf), QString())));
    } catch (const EKalcetError &E) {
        ReportSample->setPlainText(E.Message());
    }
}

void TOptionsForm::USUChange()
{
    TRoz Mask;
    Mask.SetRozMask(true);
    for (const TGroup &G : FGroups) {
        // A list without a choice leaves its entry as it is: an empty unit
        // would show lengths without one.
        if (G.Unit->currentIndex() >= 0)
            USU.SetRoz(G.Def->Entry, Mask.CheckRozMask(G.Unit->currentText()));
        if (G.Prec->currentIndex() >= 0)
            USU.SetPrec(G.Def->Entry, G.Prec->currentIndex() + 1);
    }
}

void TOptionsForm::ReportOptionChange()
{
    // The element on show is stored first, so its edits are applied even though no other element
    // was chosen.
    SetRprtShtValues(FPrevIndex);
    // Nothing is written back when no showing has filled TMTRprtSetUser.
    if (TMTRprtSetUser)
        ReportSetUser() = *TMTRprtSetUser;
    TReportOptions &O = ReportOptions();
    O.fShowFormuaTip = cbShowFormulTip->isChecked();
    O.fShowConvertCof = cbShowConvertCof->isChecked();
    O.fShowRozInFormula = cbShowInFormulaRoz->isChecked();
    O.fGlobalMakeReducedReport = cbMakeReducedReport->isChecked();
}

void TOptionsForm::Apply()
{
    USUChange();
    ReportOptionChange();
    // Emitted only after both the units and the report settings are stored, so a listener that
    // saves them sees the whole change.
    Q_EMIT Applied();
}

void TOptionsForm::done(int AResult)
{
    // Runs for OK, Cancel and closing alike. The edited styles are dropped, and the element list
    // is emptied under FFilling so that its index change stores nothing; the next showing rebuilds
    // both.
    TMTRprtSetUser.reset();
    FFilling = true;
    cbTextElements->clear();
    FFilling = false;
    FPrevIndex = -1;
    QDialog::done(AResult);
}
