#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Where and how the record form's drawer writes an attachment it opens.
//
// The file goes straight into one folder (the app's folder of the documents
// folder) under the last component of the attachment's file name, so no
// name can reach outside it. It never replaces a file that this run of the
// app did not write itself: when such a file is in the way, the attachment
// gets the first free name "<stem> (2).<ext>", "<stem> (3).<ext>" ... A
// file written earlier in the run under the same name is replaced.
class AttachmentFiles
{
public:
    // The last path component of a file name ("/" and "\" both separate),
    // with each control character replaced by "_" and trailing blanks and
    // dots removed; "" when nothing usable is left ("", ".", "..", " . ").
    static QString fileNameOf(const QString& name);

    struct Saved
    {
        bool ok = false;
        QString path;  // native path of the file written
        QUrl url;      // its URL
        QString error; // why nothing was written
    };
    // Writes bytes into folder under name (a file name without directory
    // parts, see fileNameOf).
    static Saved save(const QString& folder, const QString& name, const QByteArray& bytes);

    // Whether a file is executable content, which the system would run
    // rather than show: programs, scripts, desktop entries, installers. Told
    // by the name's extension, by the type its name and first bytes give,
    // and by the first bytes themselves ("#!", ELF, "MZ").
    static bool isExecutableContent(const QString& fileName, const QByteArray& bytes);
};
