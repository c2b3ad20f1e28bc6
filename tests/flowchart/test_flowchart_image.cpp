// Pictures of whole flowcharts and the kalcet-flowchart tool.

#include "flowchart/FlowchartImage.h"
#include "flowchart/QtCanvas.h"
#include "model/Errors.h"
#include "model/FlowchartPaint.h"
#include "support/SampleAlgorithms.h"
#include "support/SampleFlowcharts.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The rectangle of pixels that are not white.
QRect Ink(const QImage &AImg)
{
    // The range starts empty, with the left and top past the image and the right and bottom at -1,
    // so that the first ink pixel sets all four.
    int L = AImg.width(), T = AImg.height(), R = -1, B = -1;
    for (int Y = 0; Y < AImg.height(); ++Y)
        for (int X = 0; X < AImg.width(); ++X)
            if (AImg.pixel(X, Y) != qRgb(255, 255, 255)) {
                L = std::min(L, X);
                R = std::max(R, X);
                T = std::min(T, Y);
                B = std::max(B, Y);
            }
    // If no pixel is inked, the right edge is still -1 and a null rectangle is returned.
    return R < 0 ? QRect() : QRect(QPoint(L, T), QPoint(R, B));
}

} // namespace

TEST(FlowchartImage, CropsToTheDrawingWithItsMarginAtEveryScale)
{
    // The samples are fitted to their formulas before rendering.
    std::vector<TSampleFlowchart> Samples =
        MakeSampleFlowcharts([](TBlockList &ABlocks) { FitBlocks(ABlocks); });
    Samples.push_back(TSampleFlowchart{"every.vac", "", MakeEveryBlockAlgorithm()});
    for (const TSampleFlowchart &S : Samples)
        for (long double Scale : {50.0L, 100.0L, 150.0L, 200.0L}) {
            TFlowchartImageOptions O;
            O.Scale = Scale;
            const QImage Img = RenderFlowchart(S.Blocks, O);
            const QRect R = Ink(Img);
            ASSERT_FALSE(R.isNull()) << qPrintable(S.FileName);
            // Nothing clipped: the ink keeps inside the margin of 10 pixels
            // (at zoom 100) on every side, and reaches close to it: the
            // picture is cropped to the drawing.
            const double K = double(Scale) / 100, Near = 8 * K - 1, Far = 12 * K + 1;
            const auto Trace = [&] { return S.FileName + " " + QString::number(double(Scale)); };
            EXPECT_GE(R.left(), Near) << qPrintable(Trace());
            EXPECT_GE(R.top(), Near) << qPrintable(Trace());
            // The right and bottom edges only get the lower bound, because they are checked for
            // clipping and not for how tight the crop is.
            EXPECT_GE(Img.width() - 1 - R.right(), Near) << qPrintable(Trace());
            EXPECT_GE(Img.height() - 1 - R.bottom(), Near) << qPrintable(Trace());
            EXPECT_LE(R.left(), Far) << qPrintable(Trace());
            EXPECT_LE(R.top(), Far) << qPrintable(Trace());
        }
    // The scale magnifies the same layout: twice the scale, twice the picture.
    TFlowchartImageOptions Double;
    Double.Scale = 200;
    const QImage One = RenderFlowchart(Samples[0].Blocks);
    const QImage Two = RenderFlowchart(Samples[0].Blocks, Double);
    // With default options the picture is half the size it is at Scale 200.
    EXPECT_EQ(Two.size(), One.size() * 2);
    // An empty flowchart is only the margins: 10 px on each side, 20 × 20.
    EXPECT_EQ(RenderFlowchart(TBlockList()).size(), QSize(20, 20));
}

TEST(FlowchartImage, BlocksAreFittedToTheirFormulas)
{
    TBlockList L = MakeStandardStart();
    L.push_back(CreateBlockByIndex(btAction));
    TLiveBlock *A = L.back().get();
    A->SetText("x=(a+b)/(c+d)+sqrt(alpha_1^2+beta_2^2)");
    A->SetBasePoint(0, {40, 90});
    A->SetBasePoint(1, {60, 100});
    // Rendering fits the block, and the fitting is checked on the block itself.
    RenderFlowchart(L);
    EXPECT_GT(A->GetWidth(), 40);
    EXPECT_GT(A->GetHeight(), 10);
    // When it grows, the block keeps its top edge and its horizontal centre.
    EXPECT_EQ(A->GetBasePoint(0).Y, 90);                              // the top stays
    EXPECT_EQ((A->GetBasePoint(0).X + A->GetBasePoint(1).X) / 2, 50); // and the centre
}

#ifdef KALCET_FLOWCHART_TOOL
TEST(FlowchartTool, WritesThePictureOfAnAlgorithmFile)
{
    QTemporaryDir Dir;
    const QString Vac = Dir.filePath("every.vac");
    SaveAllBlocks(Vac, MakeEveryBlockAlgorithm(), "Кожен блок");
    const auto Run = [&](const QStringList &AArgs, QString *AErr = nullptr) {
        // Status is the tool's exit code and Err is its error output.
        const TProgramRun R = RunProgram(QStringLiteral(KALCET_FLOWCHART_TOOL), AArgs);
        if (AErr)
            *AErr = R.Err;
        return R.Status;
    };
    const QString Png = Dir.filePath("every.png");
    EXPECT_EQ(Run({Vac, "-o", Png, "--scale", "150"}), 0);
    QImage Img(Png);
    ASSERT_FALSE(Img.isNull());
    TBlockList Same;
    QString Name;
    LoadAllBlocks(Vac, Same, nullptr, Name, nullptr);
    TFlowchartImageOptions O;
    O.Scale = 150;
    // The tool's picture has the same size as one rendered here at the same scale.
    EXPECT_EQ(Img.size(), RenderFlowchart(Same, O).size());

    QString Err;
    // Each bad invocation ends with status 2: a missing input, whose name is given in the message,
    // no output path, a scale that is not a number (also named), a scale of 5, an unknown option,
    // and an output folder that does not exist.
    EXPECT_EQ(Run({Dir.filePath("missing.vac"), "-o", Png}, &Err), 2);
    EXPECT_TRUE(Err.contains("missing.vac")) << qPrintable(Err);
    EXPECT_EQ(Run({Vac}, &Err), 2);
    EXPECT_EQ(Run({Vac, "-o", Png, "--scale", "abc"}, &Err), 2);
    EXPECT_TRUE(Err.contains("abc"));
    EXPECT_EQ(Run({Vac, "-o", Png, "--scale", "5"}), 2);
    EXPECT_EQ(Run({Vac, "-o", Png, "--bogus"}), 2);
    EXPECT_EQ(Run({Vac, "-o", Dir.filePath("no/such/dir/x.png")}, &Err), 2);

    // One block 40 m to the side: the picture would be about 150,000 pixels
    // wide. It is refused before anything is allocated, and the picture
    // already there stays as it was.
    TBlockList Far = MakeEveryBlockAlgorithm();
    TLiveBlock &Last = *Far.back();
    for (int I = 0; I < 2; ++I) {
        TFloatPoint P = Last.GetBasePoint(I);
        // 40000 mm at 96 dpi is about 151,000 px.
        P.X += 40000;
        Last.SetBasePoint(I, P);
    }
    try {
        RenderFlowchart(Far, TFlowchartImageOptions());
        ADD_FAILURE() << "no error";
    } catch (const EKalcetError &E) {
        // The size is refused with an EKalcetError carrying this message.
        EXPECT_TRUE(E.Message().contains("Блок-схема завелика для малюнка")) << E.what();
    }
    const QString FarVac = Dir.filePath("far.vac");
    SaveAllBlocks(FarVac, Far, "Далеко");
    QFile Old(Png);
    ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
    // The existing picture's bytes are kept so the refusal can be shown to leave the file as it
    // was.
    const QByteArray Before = Old.readAll();
    Old.close();
    EXPECT_EQ(Run({FarVac, "-o", Png}, &Err), 2);
    EXPECT_TRUE(Err.contains("завелика")) << qPrintable(Err);
    ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
    EXPECT_EQ(Old.readAll(), Before);
    // No file named like the output with a trailing $ is left behind.
    EXPECT_FALSE(QFile::exists(Png + "$"));
}
#endif
