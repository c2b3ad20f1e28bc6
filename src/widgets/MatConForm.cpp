/*
 * A modal editor for one concrete's type, hardening kind, class and density mark. Each
 * non-spontaneous show builds a fresh TConClass working copy from the edited concrete's current
 * values. Every radio click or combo change writes into that copy, and FillControls then rebuilds
 * all controls from it, so each list always reflects what the copy allows now. "ОК" raises
 * fSaveChenge before accept(). done() copies the choices back to the concrete only when that flag
 * is set, then drops the copy on every close path.
 */
#include "widgets/MatConForm.h"

#include "calc/Vars.h"
#include "model/ComonProcedures.h"
#include "widgets/RadioGroup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The hardening buttons stand as natural, steam, autoclave.
constexpr THardeningType RadioHard[HardeningTypeCount] = {htNatural, htStrem, htAutoclaving};

// Radio index of a hardening kind, found by position in RadioHard; for example htStrem gives 1. A
// kind not in the table gives -1.
int HardRadio(THardeningType AType)
{
    for (int I = 0; I < HardeningTypeCount; ++I)
        if (RadioHard[I] == AType)
            return I;
    return -1;
}

// Only these three types offer density marks; for every other type the density combo stays empty
// and disabled.
bool HasDensityMarks(TConType AType)
{
    return AType == ctLite || AType == ctAerated || AType == ctCellular;
}

} // namespace

// An ECalcError from ApplyChoices is caught here and reported, so it never leaves done().
void ApplyConChoices(TConClass &ADst, const TConClass &ASrc)
{
    try {
        ADst.ApplyChoices(ASrc.Choices());
    } catch (const ECalcError &E) {
        SoftError(E.Message());
    }
}

TMatConForm::TMatConForm(QWidget *AParent) : QDialog(AParent)
{
    setWindowTitle(QStringLiteral("БЕТОН"));
    // TypeClicked casts the clicked index to TConType, and FillControls selects by ConType()
    // value, so these captions must follow the TConType order.
    ConTypeRadio = new TRadioGroup(QStringLiteral("Тип Бетону"),
                                   {QStringLiteral("Важкий"), QStringLiteral("Мілкозерн. А"),
                                    QStringLiteral("Мілкозерн. Б"), QStringLiteral("Мілкозерн. В"),
                                    QStringLiteral("Легкий"), QStringLiteral("Комірковий"),
                                    QStringLiteral("Пористий")},
                                   this);
    // Captions follow the RadioHard order, which maps radio index to hardening kind.
    HardTypeRadio = new TRadioGroup(QStringLiteral("Тип Тверднення"),
                                    {QStringLiteral("Природній"), QStringLiteral("Парові Камери"),
                                     QStringLiteral("Автоклавна Обр.")},
                                    this);
    ConClassCombo = new QComboBox(this);
    DenTypeCombo = new QComboBox(this);
    // FillControls enables it only for a type that has density marks.
    DenTypeCombo->setEnabled(false);
    OKButton = new QPushButton(QStringLiteral("ОК"), this);
    OKButton->setDefault(true);

    auto *Right = new QVBoxLayout;
    Right->addWidget(HardTypeRadio);
    auto *ClassLabel = new QLabel(QStringLiteral("Клас Бетону"), this);
    ClassLabel->setBuddy(ConClassCombo);
    Right->addWidget(ClassLabel);
    Right->addWidget(ConClassCombo);
    auto *DenLabel = new QLabel(QStringLiteral("Марка по густині"), this);
    DenLabel->setBuddy(DenTypeCombo);
    Right->addWidget(DenLabel);
    Right->addWidget(DenTypeCombo);
    Right->addStretch(1);

    auto *Top = new QHBoxLayout;
    Top->addWidget(ConTypeRadio);
    Top->addLayout(Right);
    auto *Bottom = new QHBoxLayout;
    Bottom->addStretch(1);
    Bottom->addWidget(OKButton);
    auto *Main = new QVBoxLayout(this);
    Main->addLayout(Top);
    Main->addLayout(Bottom);
    // The dialog takes the layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(ConTypeRadio, &TRadioGroup::Clicked, this, &TMatConForm::TypeClicked);
    connect(HardTypeRadio, &TRadioGroup::Clicked, this, &TMatConForm::HardClicked);
    connect(ConClassCombo, &QComboBox::currentIndexChanged, this, &TMatConForm::ClassChanged);
    connect(DenTypeCombo, &QComboBox::currentIndexChanged, this, &TMatConForm::DenChanged);
    // The flag must be set before accept(), because accept() calls done(), which reads it.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        fSaveChenge = true;
        accept();
    });
}

TMatConForm::~TMatConForm() = default;

void TMatConForm::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // A spontaneous show, such as the window system restoring the window, keeps the edit in
    // progress; only a show from the program starts a new one.
    if (AEvent->spontaneous())
        return;
    fSaveChenge = false;
    // With no concrete set, there is no copy, and every handler returns early, so nothing can be
    // edited.
    TMTConClass.reset();
    if (!FCon)
        return;
    TMTConClass =
        std::make_unique<TConClass>(FCon->ConClass(), FCon->ConType(), FCon->HardeningType(),
                                    FCon->DensytyType(), FCon->arIndex());
    FillControls();
}

void TMatConForm::done(int AResult)
{
    // Cancel, Esc and closing the window all reach here with the flag still false, so the copy is
    // dropped unapplied.
    if (fSaveChenge && FCon && TMTConClass)
        ApplyConChoices(*FCon, *TMTConClass);
    fSaveChenge = false;
    TMTConClass.reset();
    QDialog::done(AResult);
}

void TMatConForm::FillControls()
{
    TConClass *Copy = TMTConClass.get();
    if (!Copy)
        return;
    // clear(), addItems() and setCurrentIndex() below fire currentIndexChanged; this flag makes
    // ClassChanged and DenChanged ignore those calls instead of re-entering FillControls.
    FFilling = true;
    DenTypeCombo->setEnabled(false);
    ConTypeRadio->SetItemIndex(Copy->ConType());

    // Only the kinds the current type allows stay clickable; FirstAllowed is the lowest such radio
    // index.
    const THardTypeSet Allowed = Copy->CurHardTypeList();
    int FirstAllowed = -1;
    for (int I = 0; I < HardeningTypeCount; ++I) {
        const bool On = Allowed.Contains(RadioHard[I]);
        HardTypeRadio->Button(I)->setEnabled(On);
        if (On && FirstAllowed < 0)
            FirstAllowed = I;
    }
    // A kind the type does not allow gives way to the first one it does.
    if (!Allowed.Contains(Copy->HardeningType()) && FirstAllowed >= 0)
        Copy->SetHardeningType(RadioHard[FirstAllowed]);
    HardTypeRadio->SetItemIndex(HardRadio(Copy->HardeningType()));

    // A class the new type no longer lists is replaced in the copy by the first listed class. With
    // an empty list, the index stays -1 and the combo shows nothing.
    const QStringList &Classes = Copy->CurConClassNameList();
    ConClassCombo->clear();
    ConClassCombo->addItems(Classes);
    int ClassIndex = Classes.indexOf(Copy->ConClass());
    if (ClassIndex < 0 && !Classes.isEmpty()) {
        ClassIndex = 0;
        Copy->SetConClass(Classes.first());
    }
    ConClassCombo->setCurrentIndex(ClassIndex);

    // The combo is emptied on every refill. A mark missing from the list gives index -1, and then
    // no mark is shown.
    DenTypeCombo->clear();
    if (HasDensityMarks(Copy->ConType())) {
        DenTypeCombo->setEnabled(true);
        DenTypeCombo->addItems(Copy->CurDensityTypeList());
        DenTypeCombo->setCurrentIndex(Copy->CurDensityTypeList().indexOf(Copy->GetStrDenType()));
    }
    FFilling = false;
}

void TMatConForm::TypeClicked(int AIndex)
{
    if (!TMTConClass || AIndex < 0 || AIndex >= ConTypeCount)
        return;
    // Refilling lets the hardening, class and density lists follow the new type.
    TMTConClass->SetConType(TConType(AIndex));
    FillControls();
}

void TMatConForm::HardClicked(int AIndex)
{
    if (!TMTConClass || AIndex < 0 || AIndex >= HardeningTypeCount)
        return;
    // The copy may refuse the kind; after the error is shown, FillControls puts the radio back on
    // the kind the copy actually holds.
    try {
        TMTConClass->SetHardeningType(RadioHard[AIndex]);
    } catch (const ECalcError &E) {
        SoftError(E.Message());
    }
    FillControls();
}

void TMatConForm::ClassChanged(int AIndex)
{
    if (FFilling || !TMTConClass || AIndex < 0)
        return;
    TMTConClass->SetConClass(ConClassCombo->itemText(AIndex));
    FillControls();
}

void TMatConForm::DenChanged(int AIndex)
{
    if (FFilling || !TMTConClass || AIndex < 0)
        return;
    TMTConClass->SetDensytyType(DenTypeCombo->itemText(AIndex));
    FillControls();
}
