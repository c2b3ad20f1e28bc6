// The editing window's clipboard, picture export and printing.
#include "EditorClipboard.h"
#include "EditorDialogs.h"
#include "RedagBlocksForm.h"
#include "flowchart/VisualContainer.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgGenerator>

// The clipboard format name for a whole structure; EditorMimeType turns it into
// "application/x-kalcet-blocks".
QString StructureFormat()
{
    return QStringLiteral("Blocks");
}

// Maps an editor format name to a MIME type. "CF_VO" needs its own entry because the general rule
// would lowercase it to "cf_vo", with an underscore, while its fixed type is spelt "cf-vo".
QString EditorMimeType(const QString &AFormat)
{
    if (AFormat == QLatin1String("CF_VO"))
        return QStringLiteral("application/x-kalcet-cf-vo");
    return QStringLiteral("application/x-kalcet-") + AFormat.toLower();
}

void InstallEditorClipboard()
{
    // Each write through this writer replaces the whole clipboard with one format, and the
    // clipboard takes ownership of the QMimeData.
    SetClipboardWriter([](const QString &AFormat, const QByteArray &AData) {
        auto *Mime = new QMimeData;
        Mime->setData(EditorMimeType(AFormat), AData);
        QGuiApplication::clipboard()->setMimeData(Mime);
    });
}

QByteArray ClipboardData(const QString &AFormat)
{
    const QMimeData *Mime = QGuiApplication::clipboard()->mimeData();
    // An empty clipboard, or one without the format, gives empty bytes, which callers read as
    // nothing there.
    return Mime ? Mime->data(EditorMimeType(AFormat)) : QByteArray();
}

bool TRedagBlocksForm::BlockCopy()
{
    // Copying acts only while the flowchart view has keyboard focus; otherwise it reports that
    // nothing was copied.
    if (!LiveContainer->hasFocus())
        return false;
    // A whole structure (a condition with its branches, a loop with its
    // body, a multi-selection) goes in a format of its own; one block of the
    // kinds that copy themselves also as "CF_VO", as before.
    const QByteArray Structure = FDocument->CopyStructure();
    QByteArray Single;
    const int I = FDocument->Selected();
    TLiveBlock *B = FDocument->Block(I);
    // Index 0 and begin/end and material blocks get no single-block copy. A block's bytes are read
    // back from the clipboard only when its copy command returns nonzero.
    if (I > 0 && B && B->GetTypeIndex() != btBeginEnd && B->GetTypeIndex() != btMaterial) {
        try {
            if (B->SendCommand(VOC_COPY, QStringLiteral("CF_VO")) != 0)
                Single = ClipboardData(QStringLiteral("CF_VO"));
        } catch (const EKalcetError &E) {
            SoftError(E.Message());
        }
    }
    // Without a structure, success depends only on whether the single block's bytes were read
    // back.
    if (Structure.isEmpty())
        return !Single.isEmpty();
    // Both formats go into one QMimeData because setting mime data replaces the clipboard; setting
    // them one after another would leave only the last.
    auto *Mime = new QMimeData;
    if (!Single.isEmpty())
        Mime->setData(EditorMimeType(QStringLiteral("CF_VO")), Single);
    Mime->setData(EditorMimeType(StructureFormat()), Structure);
    QGuiApplication::clipboard()->setMimeData(Mime);
    return true;
}

bool TRedagBlocksForm::BlockCut()
{
    if (!BlockCopy())
        return false;
    // Reached only after a successful copy, so nothing is deleted that the clipboard does not
    // hold. The changed mark is set only when a deletion happened.
    const bool Cut = FDocument->DeleteStructure();
    LiveContainer->viewport()->update();
    if (Cut)
        SetChanged(true);
    return Cut;
}

bool TRedagBlocksForm::BlockPaste()
{
    bool Pasted = false;
    if (LiveContainer->hasFocus()) {
        const QByteArray Structure = ClipboardData(StructureFormat());
        const QByteArray Data = ClipboardData(QStringLiteral("CF_VO"));
        try {
            // A structure takes precedence over a single block when the clipboard holds both, as
            // BlockCopy writes them together.
            if (!Structure.isEmpty())
                Pasted = FDocument->PasteStructure(Structure);
            else if (!Data.isEmpty())
                Pasted = FDocument->PasteBlock(Data);
        } catch (const EKalcetError &E) {
            SoftError(E.Message());
        }
        LiveContainer->viewport()->update();
    }
    SetChanged(true);
    return Pasted;
}

void TRedagBlocksForm::PaintPage(QPainter &APainter, const QRectF &APage, long double ADpi)
{
    QSize Size;
    // ExportLayout fills Size with the drawing's pixel size at ADpi and returns the converter that
    // PaintDrawing draws with.
    const TCoordConverter Conv = LiveContainer->ExportLayout(ADpi, Size);
    APainter.save();
    // The drawing at its own size, or shrunk to fit the page.
    const qreal K =
        std::min<qreal>({1.0, APage.width() / Size.width(), APage.height() / Size.height()});
    APainter.translate(APage.topLeft());
    APainter.scale(K, K);
    // The page's frame reaches past the drawing: the picture ends with it.
    APainter.setClipRect(QRect(QPoint(0, 0), Size), Qt::IntersectClip);
    LiveContainer->PaintDrawing(APainter, Conv, QRect(QPoint(0, 0), Size));
    APainter.restore();
}

bool TRedagBlocksForm::ExportPicture(const QString &AFileName)
{
    const QString Suffix = QFileInfo(AFileName).suffix().toLower();
    // BMP files, and names with no suffix, are written by the view itself, outside the error
    // handling below.
    if (Suffix == QLatin1String("bmp") || Suffix.isEmpty())
        return LiveContainer->ExportToBitMap(AFileName);
    QString Reason;
    try {
        // Every other format is drawn into memory first, and WriteFileAtomically runs only when no
        // reason for failure was recorded.
        QByteArray Bytes;
        QBuffer Buf(&Bytes);
        Buf.open(QIODevice::WriteOnly);
        const long double Dpi = LiveContainer->Dpi();
        if (Suffix == QLatin1String("png")) {
            if (!LiveContainer->ExportImage().save(&Buf, "PNG"))
                Reason = QStringLiteral("малюнок не вдалося створити");
        } else if (Suffix == QLatin1String("pdf")) {
            QSize Size;
            LiveContainer->ExportLayout(Dpi, Size);
            QPdfWriter Pdf(&Buf);
            Pdf.setResolution(int(Dpi));
            Pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            // The PDF page is exactly the drawing: pixels over Dpi give inches, and inches times
            // 25.4 give millimetres, so 960 pixels at 96 dpi make a 254 mm side.
            Pdf.setPageSize(QPageSize(
                QSizeF(Size.width() * 25.4 / double(Dpi), Size.height() * 25.4 / double(Dpi)),
                QPageSize::Millimeter));
            Pdf.setTitle(FDocument->AlgorihmName());
            QPainter P(&Pdf);
            PaintPage(P, QRectF(0, 0, Size.width(), Size.height()), Dpi);
        } else if (Suffix == QLatin1String("svg")) {
            QSize Size;
            LiveContainer->ExportLayout(Dpi, Size);
            QSvgGenerator Svg;
            Svg.setOutputDevice(&Buf);
            Svg.setSize(Size);
            Svg.setViewBox(QRect(QPoint(0, 0), Size));
            Svg.setResolution(int(Dpi));
            Svg.setTitle(FDocument->AlgorihmName());
            QPainter P(&Svg);
            PaintPage(P, QRectF(0, 0, Size.width(), Size.height()), Dpi);
        } else {
            Reason = QStringLiteral("невідомий вид малюнка \"%1\"").arg(Suffix);
        }
        Buf.close();
        if (Reason.isEmpty())
            WriteFileAtomically(AFileName, Bytes);
    } catch (const EKalcetError &E) {
        Reason = E.Message();
    } catch (const std::exception &E) {
        Reason = QString::fromLocal8Bit(E.what());
    }
    if (Reason.isEmpty())
        return true;
    ErrorBox(
        QStringLiteral("Малюнок не вдалося зберегти у файл \"%1\": %2").arg(AFileName, Reason));
    return false;
}

namespace {

void PrintOn(TRedagBlocksForm &AForm, QPrinter &APrinter)
{
    QPainter P;
    if (!P.begin(&APrinter))
        return;
    // On a printer that is not in full-page mode, the painter's origin is the top-left of the
    // printable area, so the paint rectangle is moved to start at 0,0 and only its size counts.
    AForm.PaintPage(
        P,
        APrinter.pageLayout()
            .paintRectPixels(APrinter.resolution())
            .translated(-APrinter.pageLayout().paintRectPixels(APrinter.resolution()).topLeft()),
        APrinter.resolution());
    P.end();
}

} // namespace

void TRedagBlocksForm::Print()
{
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setDocName(FDocument->AlgorihmName());
    QPrintDialog Dlg(&Printer, this);
    if (EditorDialogs().Exec(Dlg) == QDialog::Accepted)
        PrintOn(*this, Printer);
}

void TRedagBlocksForm::PrintPreview()
{
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setDocName(FDocument->AlgorihmName());
    QPrintPreviewDialog Dlg(&Printer, this);
    // The preview asks for its pages on each refresh, for example after a change of page setup,
    // and each time they are painted anew.
    connect(&Dlg, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *P) { PrintOn(*this, *P); });
    EditorDialogs().Exec(Dlg);
}
