#pragma once

// The editor's clipboard formats: one block record as the blocks copy
// themselves (the private type standing for "CF_VO"), and a structure of
// blocks with their links.

#include <QByteArray>
#include <QString>

// The format of several blocks with their links (a structure).
QString StructureFormat();
// The MIME type of a clipboard format name ("CF_VO").
QString EditorMimeType(const QString &AFormat);
// Lets blocks copy themselves to the system clipboard.
void InstallEditorClipboard();
// The clipboard's data in a format; empty when it holds none.
QByteArray ClipboardData(const QString &AFormat);
