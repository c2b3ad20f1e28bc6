// The dialog "Додати Алгоритм": copying into "Alg" (over a file of the same
// name too), tab and category, icons and "Add Image".

#include "WorkbenchTestSupport.h"

#include "tasks/IniFile.h"
#include "widgets/CategoryButtons.h"
#include "workbench/CustomTaskForm.h"
#include "workbench/PaletteIcons.h"
#include "workbench/TasksForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>

namespace {

using TAddDialogTest = TWorkbenchFixture;

// The tab combo holds five tabs even though the palette uses only two. The category list follows
// the chosen tab, and there is one icon button per built-in icon. SetTaskFile names the
// destination inside the program's "Alg" folder, in native separators, with the same path repeated
// as the tooltip.
TEST_F(TAddDialogTest, OpensOnTheFirstTabWithItsCategoriesAndEveryIcon)
{
    SaveAlg("a1.vac", "Перша");
    WritePalette(
        {Button("a1.vac", 0, "Балки"), Button("a1.vac", 0, "Ферми"), Button("a1.vac", 1, "A")});
    TMainForm &M = Start();
    // The dialog needs the tasks form of a started main window, so Start must come first.
    TCustomTaskForm D(M.TasksForm());
    EXPECT_EQ(D.windowTitle(), "Додати Алгоритм");
    EXPECT_EQ(D.cbTabSheet->count(), 5);
    EXPECT_EQ(D.cbTabSheet->currentIndex(), 0);
    EXPECT_EQ(D.cbCategory->count(), 2);
    EXPECT_EQ(D.cbCategory->currentText(), "Балки");
    D.cbTabSheet->setCurrentIndex(1);
    EXPECT_EQ(D.cbCategory->count(), 1);
    EXPECT_EQ(D.cbCategory->currentText(), "A");
    EXPECT_EQ(D.bgIcons->buttons().size(), TPaletteIcons::BuiltInCount());
    EXPECT_TRUE(D.beTaskPath->text().isEmpty());
    D.SetTaskFile("/somewhere/new.vac");
    EXPECT_EQ(D.DestPath->text(), QDir::toNativeSeparators(Dir.filePath("Alg/new.vac")));
    EXPECT_EQ(D.DestPath->toolTip(), D.DestPath->text());
}

TEST_F(TAddDialogTest, AddingOverAnExistingFileReplacesItForBothButtons)
{
    SaveAlg("same.vac", "Стара");
    WritePalette({Button("same.vac", 1, "A")});
    TMainForm &M = Start();
    // The new algorithm, of the same file name, comes from elsewhere.
    QTemporaryDir Other;
    // The file lands one level above "Alg", at the program folder's root, which is where the
    // rename below expects tmp.vac.
    SaveAlg("../tmp.vac", "Нова", {"x=3*h"});
    ASSERT_TRUE(QFile::rename(Dir.filePath("tmp.vac"), Other.filePath("same.vac")));

    TCustomTaskForm D(M.TasksForm());
    D.cbTabSheet->setCurrentIndex(4);
    D.cbCategory->setEditText("Нова категорія");
    D.bgIcons->button(3)->setChecked(true);
    D.SetTaskFile(Other.filePath("same.vac"));
    ASSERT_TRUE(D.AddAlgorithm());
    // Recorded relative to the program folder with a backslash, the same form the palette stores.
    EXPECT_EQ(D.TaskPath, "Alg\\same.vac");
    EXPECT_EQ(ReadAlgorithmName(Dir.filePath("Alg/same.vac")), "Нова");

    const TPalette P = LoadPalette(Dir.filePath("Alg.act"));
    ASSERT_EQ(P.Tabs[4].Categories.size(), 1u);
    EXPECT_EQ(P.Tabs[4].Categories[0].Caption, "Нова категорія");
    const TPaletteButton &B = P.Tabs[4].Categories[0].Buttons.at(0);
    EXPECT_EQ(B.Path, "Alg\\same.vac");
    EXPECT_EQ(B.Icon, 3);
    EXPECT_EQ(B.Tab, 4);
    // The new button on tab 4 shows the name of the copied algorithm, not the file name.
    EXPECT_EQ(M.TasksForm().Buttons(4)->Button(0, 0).Caption, "Нова");

    // Both buttons run the new algorithm.
    Q_EMIT M.TasksForm().Buttons(1)->ButtonClicked(0, 0);
    EXPECT_EQ(M.Task()->Name(), "Нова");
    Q_EMIT M.TasksForm().Buttons(4)->ButtonClicked(0, 0);
    EXPECT_EQ(M.Task()->Name(), "Нова");
}

TEST_F(TAddDialogTest, NothingHappensWithoutACategoryOrAFileAndAFailedCopyAddsNoButton)
{
    SaveAlg("a1.vac", "Перша");
    WritePalette({Button("a1.vac", 1, "A")});
    TMainForm &M = Start();
    TCustomTaskForm D(M.TasksForm());
    EXPECT_FALSE(D.AddAlgorithm()) << "no file";
    D.SetTaskFile(Dir.filePath("Alg/a1.vac"));
    // A file is set here, so only the missing category can make this call fail.
    D.cbCategory->setEditText("");
    EXPECT_FALSE(D.AddAlgorithm()) << "no category";
    // The palette file is snapshotted so the failed copy can be shown to leave it byte-for-byte
    // unchanged.
    const QByteArray Before = ReadFileBytes(Dir.filePath("Alg.act"));

    D.cbCategory->setEditText("Б");
    D.SetTaskFile(Dir.filePath("nowhere/x.vac"));
    EXPECT_FALSE(D.AddAlgorithm());
    ASSERT_EQ(Messages.ErrorBoxes.size(), 1);
    EXPECT_TRUE(Messages.ErrorBoxes[0].contains("x.vac"));
    // Tab 0 is where the dialog opened, so a failed copy must not leave a category there.
    EXPECT_EQ(M.TasksForm().Buttons(0)->CategoryCount(), 0);
    QFile F(Dir.filePath("Alg.act"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(F.readAll(), Before);
}

TEST_F(TAddDialogTest, AddImageTakesOnly32By32BitmapsAndRecordsThem)
{
    TMainForm &M = Start();
    TCustomTaskForm D(M.TasksForm());
    const int Base = TPaletteIcons::BuiltInCount();
    QImage Small(31, 32, QImage::Format_RGB32);
    Small.fill(Qt::blue);
    ASSERT_TRUE(Small.save(Dir.filePath("small.bmp")));
    // A 31 by 32 image is refused with a soft error naming the file, and the icon count stays at
    // the built-in count.
    EXPECT_FALSE(D.AddImage(Dir.filePath("small.bmp")));
    EXPECT_EQ(Messages.SoftErrors.last(),
              QStringLiteral("Малюнок \"%1\" має бути розміром 32×32 точки")
                  .arg(Dir.filePath("small.bmp")));
    EXPECT_EQ(M.TasksForm().Icons().Count(), Base);

    QImage Good(32, 32, QImage::Format_RGB32);
    Good.fill(Qt::red);
    ASSERT_TRUE(Good.save(Dir.filePath("good.bmp")));
    EXPECT_TRUE(D.AddImage(Dir.filePath("good.bmp")));
    EXPECT_EQ(M.TasksForm().Icons().Count(), Base + 1);
    EXPECT_EQ(D.bgIcons->buttons().size(), Base + 1) << "the icon buttons are rebuilt";
    const TIniFile Ini(KalcetIniFileName());
    // User images are numbered from 0 in the ICONS section, separately from the built-in icons,
    // with Count holding how many were added.
    EXPECT_EQ(Ini.ReadString("ICONS", "Count"), "1");
    EXPECT_EQ(Ini.ReadString("ICONS", "0"), Dir.filePath("good.bmp"));
}

} // namespace
