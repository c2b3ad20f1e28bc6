/*
 * Builds the task palette as one TCategoryButtons panel per tab, each in a scroll area, and keeps
 * it in step with the current task and "Alg.act". Each button carries a map holding the algorithm
 * path, the icon index and whether the file existed. Palette reads these maps back in display
 * order, and SaveCarentTaskState writes that result, so the file follows reordering and deletion.
 * Clicks go through ChangeTask, which closes the current task before creating the new one.
 * TCurrentTask's TaskChanged re-marks the selected button. Model errors arrive as EKalcetError and
 * are shown, giving a false result.
 */
#include "TasksForm.h"

#include "CurrentTask.h"
#include "model/AlgorithmFile.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/ProgramFolder.h"
#include "tasks/TaskFile.h"
#include "tasks/TaskTypes.h"
#include "widgets/CategoryButtons.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Marked for translation only; TabCaption translates them when used, so a language change picks up
// new text.
const char *const TabCaptions[TTasksForm::TabCount] = {
    QT_TRANSLATE_NOOP("TTasksForm", "Метал"),
    QT_TRANSLATE_NOOP("TTasksForm", "Залізобетон"),
    QT_TRANSLATE_NOOP("TTasksForm", "Камяні Констр."),
    QT_TRANSLATE_NOOP("TTasksForm", "Дерево"),
    QT_TRANSLATE_NOOP("TTasksForm", "Фундаменти"),
};

// The tabs whose captions carry a norm reference drawn in bold above them.
bool HasNormLine(int ATab)
{
    // These tabs get 58-pixel buttons instead of 34 to fit the extra line.
    return ATab == 1 || ATab == 4;
}

// Keys of the map each button keeps as its data.
const QString PathKey = QStringLiteral("Path");
const QString IconKey = QStringLiteral("Icon");
const QString FoundKey = QStringLiteral("Found");

QVariantMap Data(const TCategoryButtons &AButtons, int ACategory, int AButton)
{
    return AButtons.Button(ACategory, AButton).Data.toMap();
}

} // namespace

TTasksForm::TTasksForm(TCurrentTask &ATask, QWidget *AParent)
    : QWidget(AParent), pcMain(new QTabWidget(this)), FTask(ATask)
{
    setObjectName(QStringLiteral("TasksForm"));
    resize(315, 398);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setDocumentMode(true);
    auto *L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->addWidget(pcMain);

    // One action serves every tab. The button it deletes comes from the FMenu fields, which
    // ShowContextMenu sets just before opening the menu.
    aDeleteButton = new QAction(this);
    aDeleteButton->setObjectName(QStringLiteral("aDeleteButton"));
    connect(aDeleteButton, &QAction::triggered, this,
            [this] { DeleteButton(FMenuTab, FMenuCategory, FMenuButton); });

    for (int T = 0; T < TabCount; ++T) {
        auto *B = new TCategoryButtons;
        B->setObjectName(QStringLiteral("CategoryButtons%1").arg(T));
        B->SetButtonHeight(HasNormLine(T) ? 58 : 34);
        B->SetNormLine(HasNormLine(T));
        B->SetIconSize(QSize(TPaletteIcons::IconSize, TPaletteIcons::IconSize));
        B->SetBoldCaptions(true);
        B->SetGradient(true);
        B->SetButtonColor(QColor(242, 242, 242));
        B->SetSelectedButtonColor(QColor(214, 213, 217));
        B->SetAllowReorder(true);
        B->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(B, &TCategoryButtons::ButtonClicked, this,
                [this, T](int C, int I) { ButtonClicked(T, C, I); });
        connect(B, &QWidget::customContextMenuRequested, this,
                [this, T](const QPoint &P) { ShowContextMenu(T, P); });
        FButtons[size_t(T)] = B;
        // A long category list scrolls; the buttons keep the full width.
        QSizePolicy Policy = B->sizePolicy();
        // The scroll area sizes the panel from its width; with the horizontal bar off, only the
        // height scrolls.
        Policy.setHeightForWidth(true); // what the scroll area asks about
        B->setSizePolicy(Policy);
        auto *Scroll = new QScrollArea;
        Scroll->setWidget(B);
        Scroll->setWidgetResizable(true);
        Scroll->setFrameShape(QFrame::NoFrame);
        Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pcMain->addTab(Scroll, QString());
    }
    // Opens on the reinforced-concrete tab, the same tab Init takes its first task from.
    pcMain->setCurrentIndex(ZBetonTab);
    connect(&FTask, &TCurrentTask::TaskChanged, this, [this] { SelectCurrent(); });
    Retranslate();
}

void TTasksForm::Init(const QStringList &AIconPaths)
{
    // Icons are loaded before "Alg.act", because AddTask looks up each button's icon by index as
    // the button is made. The first task is then taken from the palette as displayed.
    LoadTaskImages(ilButtons32x32, AIconPaths);
    LoadTaskState();
    const TPalette Shown = Palette();
    // An empty tab gives no button, and then no task is created.
    if (const TPaletteButton *First = Shown.FirstButton(ZBetonTab))
        TaskCreate(First->Path);
}

QString TTasksForm::TabCaption(int ATab)
{
    return ATab >= 0 && ATab < TabCount ? tr(TabCaptions[ATab]) : QString();
}

void TTasksForm::Retranslate()
{
    for (int T = 0; T < TabCount; ++T)
        pcMain->setTabText(T, TabCaption(T));
    aDeleteButton->setText(tr("Стерти Агоритм"));
}

void TTasksForm::changeEvent(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(AEvent);
}

QString TTasksForm::CurrentTaskPath() const
{
    return FTask.CurrentTaskPath();
}

bool TTasksForm::CloseTask()
{
    return FTask.Close();
}

bool TTasksForm::TaskCreate(const QString &ATaskPath)
{
    // While the current task is busy, the call is refused without a message.
    if (FTask.Busy())
        return false;
    try {
        FTask.Create(ATaskPath);
        return true;
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
    }
    return false;
}

bool TTasksForm::ChangeTask(const QString &NewPath)
{
    // Short-circuit: if closing fails, nothing new is created. If closing succeeds and creating
    // fails, no task is left open.
    return CloseTask() && TaskCreate(NewPath);
}

QString TTasksForm::GetAlgName(const QString &AFileName)
{
    return ReadAlgorithmName(AFileName);
}

void TTasksForm::AddTask(int TabSheet, const QString &Cat, const TPaletteButton &AButton)
{
    // A tab index outside 0..TabCount-1 gives a soft warning, and no button is added.
    if (TabSheet < 0 || TabSheet >= TabCount) {
        SoftError(tr("Алгоритм \"%1\" належить закладці №%2, якої немає на палітрі.")
                      .arg(AButton.Path)
                      .arg(TabSheet));
        return;
    }
    const QString File = ResolveProgramPath(AButton.Path);
    QString Caption, Hint;
    // Found is stored with the button; ButtonClicked ignores buttons whose file was missing.
    bool Found = QFileInfo(File).isFile();
    if (Found) {
        try {
            Caption = GetAlgName(File);
            Hint = Caption;
        } catch (const EKalcetError &E) {
            // The button stays; pressing it shows what is wrong with the file.
            Caption = QFileInfo(File).fileName();
            Hint = E.Message();
        }
    } else {
        Caption = QStringLiteral("<File not Found>");
        Hint = tr("Перевірти правельність імені алгоритму, або видаліть кнопку");
    }
    TCategoryButtons *B = Buttons(TabSheet);
    // Categories are created on first use; AddCategory returns the new index.
    int C = B->FindCategory(Cat);
    if (C < 0)
        C = B->AddCategory(Cat);
    const QVariantMap Data{{PathKey, AButton.Path}, {IconKey, AButton.Icon}, {FoundKey, Found}};
    // An icon index outside the list gives a null pixmap, so the button shows no icon.
    B->AddButton(C, Caption, QIcon(ilButtons32x32.Icon(AButton.Icon)), Hint, Data);
}

TPalette TTasksForm::Palette() const
{
    TPalette P;
    // Tab and category are taken from each button's position on screen, so a dragged button is
    // saved where it now is.
    for (int T = 0; T < TabCount; ++T) {
        const TCategoryButtons *B = Buttons(T);
        for (int C = 0; C < B->CategoryCount(); ++C) {
            TPaletteCategory Cat{B->Category(C).Caption, {}};
            for (int I = 0; I < B->ButtonCount(C); ++I) {
                const QVariantMap D = Data(*B, C, I);
                Cat.Buttons.push_back(TPaletteButton{D.value(PathKey).toString(),
                                                     D.value(IconKey).toInt(), T, Cat.Caption});
            }
            P.Tabs[size_t(T)].Categories.push_back(std::move(Cat));
        }
    }
    return P;
}

bool TTasksForm::SaveCarentTaskState()
{
    try {
        SavePalette(ResolveProgramPath(QStringLiteral("Alg.act")), Palette());
        return true;
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
    }
    return false;
}

void TTasksForm::LoadTaskState()
{
    // The panels are cleared first, so a missing or unreadable file leaves an empty palette.
    for (TCategoryButtons *B : FButtons)
        B->Clear();
    const QString File = ResolveProgramPath(QStringLiteral("Alg.act"));
    if (!QFileInfo::exists(File)) {
        SoftError(tr("Списку задач не існує."));
        return;
    }
    TPalette P;
    try {
        P = LoadPalette(File);
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
        return;
    }
    // Every button goes where its own tab index and category say; a category
    // that lost all its buttons is not shown again.
    for (const TPaletteTab &T : P.Tabs)
        for (const TPaletteCategory &C : T.Categories)
            for (const TPaletteButton &B : C.Buttons)
                AddTask(B.Tab, B.Category, B);
}

bool TTasksForm::DeleteButton(int ATab, int ACategory, int AButton)
{
    // Also rejects the -1 indices the FMenu fields hold before any menu was opened.
    if (ATab < 0 || ATab >= TabCount)
        return false;
    TCategoryButtons *B = Buttons(ATab);
    if (ACategory < 0 || ACategory >= B->CategoryCount() || AButton < 0 ||
        AButton >= B->ButtonCount(ACategory))
        return false;
    B->RemoveButton(ACategory, AButton);
    // The result is that of writing "Alg.act". The button has already left the panel either way.
    return SaveCarentTaskState();
}

void TTasksForm::ButtonClicked(int ATab, int ACategory, int AButton)
{
    const QVariantMap D = Data(*Buttons(ATab), ACategory, AButton);
    // A button whose file was missing when it was added does nothing.
    if (!D.value(FoundKey).toBool())
        return;
    ChangeTask(D.value(PathKey).toString());
}

void TTasksForm::ShowContextMenu(int ATab, const QPoint &APos)
{
    TCategoryButtons *B = Buttons(ATab);
    const TCategoryButtons::THit Hit = B->HitTest(APos);
    // The menu opens only over a button, not over a category header or empty space.
    if (Hit.Category < 0 || Hit.Button < 0)
        return;
    FMenuTab = ATab;
    FMenuCategory = Hit.Category;
    FMenuButton = Hit.Button;
    QMenu Menu(this);
    Menu.addAction(aDeleteButton);
    Menu.exec(B->mapToGlobal(APos));
}

void TTasksForm::SelectCurrent()
{
    const QString Path = FTask.CurrentTaskPath();
    for (int T = 0; T < TabCount; ++T) {
        TCategoryButtons *B = Buttons(T);
        int SelC = -1, SelI = -1;
        // The first match in a tab ends that tab's search. Every tab is visited, so each tab
        // holding the path marks it. With no match or an empty path, SetSelected(-1, -1) clears
        // the tab.
        for (int C = 0; C < B->CategoryCount() && SelC < 0 && !Path.isEmpty(); ++C)
            for (int I = 0; I < B->ButtonCount(C); ++I)
                if (Data(*B, C, I).value(PathKey).toString() == Path) {
                    SelC = C;
                    SelI = I;
                    break;
                }
        B->SetSelected(SelC, SelI);
    }
}

bool TTasksForm::SaveTask(const QString &AFileName)
{
    const TAlgorithmTask *Task = FTask.Task();
    // With no current task, the call returns false without a message.
    if (!Task)
        return false;
    try {
        SaveTaskFile(AFileName, FTask.CurrentTaskPath(), *Task);
        return true;
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
    }
    return false;
}

bool TTasksForm::LoadTask(const QString &AFileName)
{
    if (FTask.Busy())
        return false;
    try {
        // The current task stays until the file has loaded into a new one:
        // a file that cannot be read leaves the user's task as it was.
        TOpenedTaskFile Opened = OpenTaskFile(AFileName, [this] { FTask.SaveInputs(); });
        if (!Opened.Task) {
            SoftError(tr("Задача \"%1\" не зареєстрована").arg(Opened.AlgorithmPath));
            return false;
        }
        // An error with EndedEarly unset refuses the file. With EndedEarly set, the task is
        // adopted and a warning follows.
        if (!Opened.EndedEarly && !Opened.Error.isEmpty()) {
            ErrorBox(tr("Файл \"%1\" пошкоджено, задачу не відкрито: %2")
                         .arg(QFileInfo(AFileName).fileName(), Opened.Error));
            return false;
        }
        // Its inputs are stored already: the old task simply goes.
        FTask.Adopt(std::move(Opened.Task), Opened.AlgorithmPath);
        if (Opened.EndedEarly)
            SoftError(tr("Файл \"%1\" записано для старішої версії алгоритму: значення, яких "
                         "у ньому немає, залишено такими, як були.")
                          .arg(QFileInfo(AFileName).fileName()));
        return true;
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
    }
    return false;
}
