// Writes screenshots of the shared widgets into a folder, for a person to look
// at, each at 100 % and at 200 % device pixel ratio ("@2x"):
//     widgets_gallery OUT_DIR

#include "WidgetSamples.h"
#include "support/GalleryShots.h"

#include "materials/ConClass.h"
#include "model/BlockProperties.h"
#include "widgets/APIBalloon.h"
#include "widgets/ArmAreaForm.h"
#include "widgets/ArmCalcForm.h"
#include "widgets/CategoryButtons.h"
#include "widgets/MatConForm.h"
#include "widgets/PropertyGrid.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdio>

namespace {

QDir Out;

void Settle(QWidget &AWidget)
{
    AWidget.show();
    QApplication::processEvents();
    QApplication::processEvents();
}

// The widget at both ratios; AExtra paints what lies over it (the balloon).
void Shot(QWidget &AWidget, const QString &AName,
          const std::function<void(QPainter &)> &AExtra = nullptr)
{
    for (int Ratio : {1, 2}) {
        QPixmap P(AWidget.size() * Ratio);
        P.setDevicePixelRatio(Ratio);
        P.fill(AWidget.palette().color(QPalette::Window));
        AWidget.render(&P);
        if (AExtra) {
            QPainter G(&P);
            AExtra(G);
        }
        const QString File = Out.filePath(AName + (Ratio == 1 ? ".png" : "@2x.png"));
        P.save(File);
        std::printf("%s\n", qPrintable(File));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    GalleryDefaultPlatform();
    QApplication App(argc, argv);
    if (!GalleryOutDir(argc, argv, "widgets_gallery", Out))
        return 2;

    // The workbench's data inspector, one value being edited.
    TPropertyGrid Inspector;
    Inspector.resize(400, 470);
    FillInspectorSample(Inspector);
    Settle(Inspector);
    Shot(Inspector, QStringLiteral("grid_inspector"));

    // The editor's input block: variable groups with tool-bar buttons.
    TPropertyGrid Block;
    Block.resize(380, 420);
    Settle(Block);
    FillInputBlockSample(Block);
    QApplication::processEvents();
    Shot(Block, QStringLiteral("grid_input_block"));
    // The same with the unit drop-down of "DefaultValue" open for editing.
    for (TGridRow *Row : Block.Rows())
        if (Row->Tag() == vrDefault) {
            Block.SetCurrentRow(Row);
            break;
        }
    Block.View()->setCurrentIndex(
        Block.View()->currentIndex().siblingAtColumn(TPropertyGrid::colSuffix));
    QApplication::processEvents();
    Shot(Block, QStringLiteral("grid_input_block_editing"));

    // The error balloon pointing at a value of the inspector.
    TGridRow *H = Inspector.TopLevelRow(0)->Child(1);
    const QRect Value = Inspector.ValueRect(H);
    TAPIBalloon Balloon(&Inspector);
    Balloon.SetBalloonIcon(biError);
    Balloon.SetTitle(QStringLiteral("h>0"));
    Balloon.SetDescription({QStringLiteral("Умова Не виконується!")});
    Balloon.SetTimeOut(-1);
    const QPoint Tip = Inspector.View()->viewport()->mapToGlobal(
        QPoint(Value.left() + 10, Value.top() + Value.height()));
    Balloon.Show(Tip.x() - 5, Tip.y() - 5);
    QApplication::processEvents();
    const QPoint At = Inspector.mapFromGlobal(Balloon.pos());
    Shot(Inspector, QStringLiteral("balloon"),
         [&](QPainter &G) { Balloon.render(&G, At, QRegion(), QWidget::DrawChildren); });
    // And one alone with a longer text and an information icon.
    TAPIBalloon Info;
    Info.SetTitle(QStringLiteral("Підказка"));
    Info.SetDescription({QStringLiteral("Натисніть кнопку, щоб підібрати площу арматури."),
                         QStringLiteral("Значення запишеться в одиницях рядка.")});
    Info.SetMaxTipWidth(260);
    Info.Show(300, 300);
    QApplication::processEvents();
    Shot(Info, QStringLiteral("balloon_info"));

    // The concrete editor on a cellular concrete.
    TConClass Con(QStringLiteral("B20"), ctHavy, htNatural, -1, 0);
    TMatConForm ConForm;
    ConForm.SetCon(&Con);
    Settle(ConForm);
    ConForm.ConTypeRadio->Button(ctCellular)->click();
    QApplication::processEvents();
    Shot(ConForm, QStringLiteral("picker_concrete"));
    ConForm.reject();

    // The area picker filling a square-centimetre row, spacing 150 of ø12.
    TPropertyGrid AreaGrid;
    FillInspectorSample(AreaGrid);
    TArmAreaForm Area;
    Area.SetSourceEdit(AreaGrid.TopLevelRow(0)->Child(4));
    Settle(Area);
    Area.cbArmDiametr->ButtonClicked(0, 5);
    Area.cbArmDiametr->SetSelected(0, 5);
    Area.cbArmStep->ButtonClicked(0, 2);
    Area.cbArmStep->SetSelected(0, 2);
    QApplication::processEvents();
    Shot(Area, QStringLiteral("picker_area"));

    // The selection table for a required 10 cm².
    TArmCalcForm Calc;
    Settle(Calc);
    Calc.NxNumberEdit->setValue(10);
    QApplication::processEvents();
    Shot(Calc, QStringLiteral("picker_selection"));

    // A palette-like panel: two categories with icons, the second collapsed.
    TCategoryButtons Palette;
    Palette.SetButtonHeight(58);
    Palette.SetBoldCaptions(true);
    Palette.SetGradient(true);
    Palette.SetNormLine(true);
    const int Beams = Palette.AddCategory(QStringLiteral("Балки"));
    const QIcon Icon = SampleTypeIcon(QStringLiteral("Б"), QColor(60, 110, 190), 32);
    Palette.AddButton(Beams, QStringLiteral("Міцність нормального перерізу [ДСТУ Б В.2.6-156]"),
                      Icon);
    Palette.AddButton(Beams, QStringLiteral("Міцність похилого перерізу [СНиП 2.03.01-84]"), Icon);
    Palette.AddButton(Beams, QStringLiteral("Прогин балки"), Icon);
    Palette.SetSelected(Beams, 1);
    const int Columns = Palette.AddCategory(QStringLiteral("Колони"));
    Palette.AddButton(Columns, QStringLiteral("Позацентрово стиснута колона"), Icon);
    const int Slabs = Palette.AddCategory(QStringLiteral("Плити"));
    Palette.AddButton(Slabs, QStringLiteral("Плита, що працює в одному напрямку"), Icon);
    Palette.SetCollapsed(Columns, true);
    Palette.resize(300, Palette.heightForWidth(300) + 20);
    Settle(Palette);
    Shot(Palette, QStringLiteral("category_buttons"));
    return 0;
}
