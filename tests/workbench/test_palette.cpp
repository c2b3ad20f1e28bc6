// The task palette: "Alg.act" rebuilt as buttons, the first task at start,
// missing algorithms, deleting buttons, the order written, the extra icons.

#include "WorkbenchTestSupport.h"

#include "model/TaggedValue.h"
#include "tasks/IniFile.h"
#include "widgets/CategoryButtons.h"
#include "workbench/CurrentTask.h"
#include "workbench/DataInspectorForm.h"
#include "workbench/PaletteIcons.h"
#include "workbench/TaskPicture.h"
#include "workbench/TasksForm.h"

#include <QImage>
#include <QTabWidget>
#include <sys/stat.h>

namespace {

using TPaletteTest = TWorkbenchFixture;

// Collects the captions of category C's buttons in display order.
QStringList Captions(const TCategoryButtons &B, int C)
{
    QStringList L;
    for (int I = 0; I < B.ButtonCount(C); ++I)
        L << B.Button(C, I).Caption;
    return L;
}

TEST_F(TPaletteTest, AlgActRebuildsItsButtonsAndTheFirstOfTab1IsTheCurrentTask)
{
    SaveAlg("a1.vac", "Перша [СНиП 2.03.01-84]");
    SaveAlg("a2.vac", "Друга");
    SaveAlg("b1.vac", "Фундамент");
    // The button of tab 4 comes first in the file: the first task is still
    // the first of tab 1.
    WritePalette({Button("b1.vac", 4, "B"), Button("a1.vac", 1, "A", 2), Button("a2.vac", 1, "A")});
    // The start loads Alg.act, builds the tabs and opens the first task of tab 1.
    TMainForm &M = Start();
    TTasksForm &P = M.TasksForm();

    EXPECT_EQ(P.pcMain->count(), 5);
    // Tab 1 is in front even though tab 4's button comes first in the file.
    EXPECT_EQ(P.pcMain->currentIndex(), 1);
    EXPECT_EQ(P.pcMain->tabText(1), "Залізобетон");
    const TCategoryButtons &Z = *P.Buttons(1);
    ASSERT_EQ(Z.CategoryCount(), 1);
    EXPECT_EQ(Z.Category(0).Caption, "A");
    // Captions follow the file order within the category. The icon index 2 given to a1 does not
    // affect the order.
    EXPECT_EQ(Captions(Z, 0), QStringList({"Перша [СНиП 2.03.01-84]", "Друга"}));
    EXPECT_EQ(Z.Button(0, 1).Hint, "Друга");
    // Tabs with buttons get a height of 58; the empty tabs 0, 2 and 3 keep 34.
    EXPECT_EQ(Z.ButtonHeight(), 58);
    const TCategoryButtons &F = *P.Buttons(4);
    ASSERT_EQ(F.CategoryCount(), 1);
    EXPECT_EQ(Captions(F, 0), QStringList({"Фундамент"}));
    EXPECT_EQ(F.ButtonHeight(), 58);
    for (int T : {0, 2, 3}) {
        EXPECT_EQ(P.Buttons(T)->CategoryCount(), 0) << T;
        EXPECT_EQ(P.Buttons(T)->ButtonHeight(), 34) << T;
    }

    ASSERT_TRUE(M.Task());
    // The task path is kept in the palette's own form, with a backslash.
    EXPECT_EQ(M.CurrentTask().CurrentTaskPath(), "Alg\\a1.vac");
    EXPECT_EQ(M.StatusText(), "Перша [СНиП 2.03.01-84]");
    // The data inspector shows the same task object the main window holds.
    EXPECT_EQ(M.DataInspector().Task(), M.Task());
    EXPECT_EQ(Z.SelectedCategory(), 0);
    EXPECT_EQ(Z.SelectedButton(), 0);
    EXPECT_TRUE(Messages.SoftErrors.isEmpty()) << Messages.SoftErrors.join('\n').toStdString();
    // Written back as displayed, the file gives the same palette.
    EXPECT_EQ(PaletteToBytes(P.Palette()), PaletteToBytes(LoadPalette(Dir.filePath("Alg.act"))));
}

TEST_F(TPaletteTest, AButtonChangesTheTaskAndTheOldTaskKeepsItsInputs)
{
    SaveAlg("a1.vac", "Перша");
    SaveAlg("a2.vac", "Друга");
    WritePalette({Button("a1.vac", 1, "A"), Button("a2.vac", 1, "A")});
    TMainForm &M = Start();
    // This edit is made on the first task. Switching tasks must write it to Vars.ini, where the
    // second task reads it.
    M.Task()->Vars().GetVar("h")->SetValueCi(0.75);
    TCategoryButtons &Z = *M.TasksForm().Buttons(1);
    // The signal is emitted directly as the button's click, with category 0 and button 1.
    Q_EMIT Z.ButtonClicked(0, 1);
    ASSERT_TRUE(M.Task());
    EXPECT_EQ(M.Task()->Name(), "Друга");
    EXPECT_EQ(M.StatusText(), "Друга");
    EXPECT_EQ(Z.SelectedButton(), 1);
    // The first task stored h before it went; the second shares it.
    EXPECT_TRUE(VarsIni().contains("h=0.75"));
    EXPECT_DOUBLE_EQ(double(M.Task()->Vars().GetVar("h")->ValueCi()), 0.75);
}

TEST_F(TPaletteTest, AMissingAlgorithmGivesADeadButton)
{
    SaveAlg("a1.vac", "Перша");
    WritePalette({Button("a1.vac", 1, "A"), Button("gone.vac", 1, "A")});
    TMainForm &M = Start();
    TCategoryButtons &Z = *M.TasksForm().Buttons(1);
    ASSERT_EQ(Z.ButtonCount(0), 2);
    // An algorithm that is missing still takes its place in the category, under a fixed caption
    // and hint.
    EXPECT_EQ(Z.Button(0, 1).Caption, "<File not Found>");
    EXPECT_EQ(Z.Button(0, 1).Hint, "Перевірти правельність імені алгоритму, або видаліть кнопку");
    TAlgorithmTask *Before = M.Task();
    Q_EMIT Z.ButtonClicked(0, 1);
    // Clicking it leaves the current task as it was and shows no error box.
    EXPECT_EQ(M.Task(), Before) << "the button does nothing";
    EXPECT_TRUE(Messages.ErrorBoxes.isEmpty());
}

TEST_F(TPaletteTest, WithoutAlgActThePaletteIsEmptyAndThereIsNoTask)
{
    TMainForm &M = Start();
    // A missing Alg.act gives a single soft error rather than an error box.
    EXPECT_EQ(Messages.SoftErrors, QStringList({"Списку задач не існує."}));
    EXPECT_FALSE(M.Task());
    for (int T = 0; T < TTasksForm::TabCount; ++T)
        EXPECT_EQ(M.TasksForm().Buttons(T)->CategoryCount(), 0);
    // With no task there is no picture file, and the built-in picture is used.
    EXPECT_TRUE(M.Picture().FileName().isEmpty()) << "the built-in picture";
    // There is nothing to calculate, so Calculate reports failure.
    EXPECT_FALSE(M.Calculate());
}

TEST_F(TPaletteTest, DeletingTheOnlyButtonOfACategoryWritesAnEmptyCategory)
{
    SaveAlg("a1.vac", "Перша");
    SaveAlg("b1.vac", "Друга");
    WritePalette({Button("a1.vac", 1, "A"), Button("b1.vac", 1, "B", 3)});
    TMainForm &M = Start();
    // Tab 1, category 1 ("B"), button 0: the only button in it.
    ASSERT_TRUE(M.TasksForm().DeleteButton(1, 1, 0));
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath("Alg/b1.vac"))) << "the algorithm file stays";
    // The file must match, byte for byte, a palette with a1 in "A" and "B" kept with no buttons.
    TPalette Expected;
    Expected.AddButton(Button("a1.vac", 1, "A"));
    Expected.Tabs[1].Categories.push_back(TPaletteCategory{"B", {}});
    QFile F(Dir.filePath("Alg.act"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(F.readAll(), PaletteToBytes(Expected));
    F.close();

    // Loading the file again drops the empty category, leaving only "A".
    TMainForm &Again = Start();
    const TCategoryButtons &Z = *Again.TasksForm().Buttons(1);
    ASSERT_EQ(Z.CategoryCount(), 1) << "the empty category is gone";
    EXPECT_EQ(Z.Category(0).Caption, "A");
}

TEST_F(TPaletteTest, AnOrderSetByDraggingIsWrittenWithTheNextChange)
{
    for (const char *F : {"a.vac", "b.vac", "c.vac"})
        SaveAlg(F, F);
    WritePalette({Button("a.vac", 1, "A"), Button("b.vac", 1, "A"), Button("c.vac", 1, "A")});
    TMainForm &M = Start();
    TCategoryButtons &Z = *M.TasksForm().Buttons(1);
    // Moving button 2 to index 0 in category 0 gives c, a, b. Deleting index 1 then removes a, and
    // the file is read only after that delete.
    Z.MoveButton(0, 2, 0, 0);                         // c first
    ASSERT_TRUE(M.TasksForm().DeleteButton(1, 0, 1)); // a goes
    const TPalette P = LoadPalette(Dir.filePath("Alg.act"));
    ASSERT_EQ(P.Tabs[1].Categories.size(), 1u);
    const auto &B = P.Tabs[1].Categories[0].Buttons;
    ASSERT_EQ(B.size(), 2u);
    // The file keeps the dragged order: c before b.
    EXPECT_EQ(B[0].Path, "Alg\\c.vac");
    EXPECT_EQ(B[1].Path, "Alg\\b.vac");
}

TEST_F(TPaletteTest, ExtraIconsKeepTheirPlacesWhenTheirFilesAreGone)
{
    // The accepted bitmap is 32×32; the blue one is half that size.
    QImage Good(32, 32, QImage::Format_RGB32);
    Good.fill(Qt::red);
    ASSERT_TRUE(Good.save(Dir.filePath("good.bmp")));
    QImage Small(16, 16, QImage::Format_RGB32);
    Small.fill(Qt::blue);
    ASSERT_TRUE(Small.save(Dir.filePath("small.bmp")));
    // Added in order: a missing file, a 16×16 bitmap, a 32×32 one. The missing file keeps index
    // Base as a placeholder, the small one is dropped, and the good one lands at Base+1. The
    // button below uses that index.
    AddImagePathToIni(Dir.filePath("gone.bmp"));
    AddImagePathToIni(Dir.filePath("small.bmp"));
    AddImagePathToIni(Dir.filePath("good.bmp"));
    SaveAlg("a1.vac", "Перша");
    const int Base = TPaletteIcons::BuiltInCount();
    WritePalette({Button("a1.vac", 1, "A", Base + 1)});
    TMainForm &M = Start();
    const TPaletteIcons &Icons = M.TasksForm().Icons();
    // The placeholder keeps index Base; a bitmap of the wrong size is left out.
    ASSERT_EQ(Icons.Count(), Base + 2);
    EXPECT_EQ(Icons.Icon(Base).toImage(), MissingIconPlaceholder().toImage());
    EXPECT_EQ(Icons.Icon(Base + 1).toImage().pixelColor(5, 5), QColor(Qt::red));
    // The button's icon is index Base+1, so it shows the red bitmap.
    const QImage OnButton = M.TasksForm().Buttons(1)->Button(0, 0).Icon.pixmap(32, 32).toImage();
    EXPECT_EQ(OnButton.pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(TPaletteTest, TheTaskPictureIsTheAlgorithmsOwnElseKalcetPng)
{
    SaveAlg("a1.vac", "Перша");
    SaveAlg("a2.vac", "Друга");
    WritePalette({Button("a1.vac", 1, "A"), Button("a2.vac", 1, "A")});
    QImage Own(40, 20, QImage::Format_RGB32);
    Own.fill(Qt::green);
    // The picture is named after the algorithm, in the same Alg folder.
    ASSERT_TRUE(Own.save(Dir.filePath("Alg/a1.png")));
    TMainForm &M = Start();
    EXPECT_EQ(M.Picture().FileName(), Dir.filePath("Alg/a1.png"));
    // No picture of its own and no Kalcet.png: the built-in one.
    Q_EMIT M.TasksForm().Buttons(1)->ButtonClicked(0, 1);
    EXPECT_TRUE(M.Picture().FileName().isEmpty());
    EXPECT_FALSE(M.Picture().Picture().isNull());
    ASSERT_TRUE(Own.save(Dir.filePath("Alg/Kalcet.png")));
    // Pressing the same button again reloads the picture, which now finds Kalcet.png.
    Q_EMIT M.TasksForm().Buttons(1)->ButtonClicked(0, 1);
    EXPECT_EQ(M.Picture().FileName(), Dir.filePath("Alg/Kalcet.png"));
    // The picture name is the part after the backslash, with ".png" in place of ".vac", inside the
    // Alg folder.
    EXPECT_EQ(TTaskPicture::PictureFileFor("Alg\\beam.vac"), Dir.filePath("Alg/beam.png"));
    EXPECT_EQ(TTaskPicture::PictureFileFor("beam.vac"), Dir.filePath("Alg/.png"))
        << "a path without \"\\\" gives an empty name";
}

// A pipe in a picture's place would block the start-up for ever: it is passed
// over for the next picture.
TEST_F(TPaletteTest, APictureThatIsNoRegularFileIsPassedOver)
{
    SaveAlg("a1.vac", "Перша");
    WritePalette({Button("a1.vac", 1, "A")});
    // mkfifo gives 0 on success; a named pipe with mode 0600 now stands where a1.png would be.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Dir.filePath("Alg/a1.png")).constData(), 0600), 0);
    QImage Kalcet(40, 20, QImage::Format_RGB32);
    Kalcet.fill(Qt::blue);
    ASSERT_TRUE(Kalcet.save(Dir.filePath("Alg/Kalcet.png")));
    TMainForm &M = Start();
    EXPECT_EQ(M.Picture().FileName(), Dir.filePath("Alg/Kalcet.png"));
    // Nor a pipe as the fallback: the built-in picture.
    ASSERT_TRUE(QFile::remove(Dir.filePath("Alg/Kalcet.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Dir.filePath("Alg/Kalcet.png")).constData(), 0600), 0);
    // Reloads for the same task without restarting, so that only the fallback path is tested.
    M.Picture().LoadFor("Alg\\a1.vac");
    EXPECT_TRUE(M.Picture().FileName().isEmpty());
    EXPECT_FALSE(M.Picture().Picture().isNull());
}

} // namespace
