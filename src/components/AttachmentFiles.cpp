/*
 * Reduces an attachment's name to a single path component, writes its bytes into a folder without
 * replacing files this run did not create, and judges whether content is a program or script.
 * save() refuses names that fileNameOf() would change, so a raw name goes through fileNameOf()
 * first. A process-wide set of written paths links one save to the next: it decides whether an
 * occupied path is replaced or a numbered name is tried. isExecutableContent() neither reads that
 * set nor writes anything, so it can run before or after saving.
 */
#include "components/AttachmentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QSet>

namespace {

// The files this run wrote, by absolute path.
QSet<QString>& writtenFiles()
{
    // Created on first use and kept until the process ends. Paths are added but never taken out,
    // so a listed path may no longer exist on disk.
    static QSet<QString> files;
    return files;
}

bool occupied(const QString& path)
{
    // exists() follows links, so a link whose target is gone would look free; isSymLink() makes it
    // count as taken.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// "<stem> (n).<ext>" for "<stem>.<ext>"; a leading dot is part of the stem.
QString numbered(const QString& name, int n)
{
    // With n = 2, "a.tar.gz" becomes "a.tar (2).gz", while ".profile" (dot at 0) and "README" (dot
    // at -1) get the number at the end.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QStringLiteral("%1 (%2)").arg(name).arg(n);
    return QStringLiteral("%1 (%2)%3").arg(name.left(dot)).arg(n).arg(name.mid(dot));
}

} // namespace

QString AttachmentFiles::fileNameOf(const QString& name)
{
    // A separator that is absent gives -1, so the later of the two wins: "a/b\c.txt" gives
    // "c.txt", and "docs/" leaves an empty text, which ends as "" below.
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    QString last = cut < 0 ? name : name.mid(cut + 1);
    // A control character never reaches the file system: a NUL would cut the
    // name short there ("evil.sh\0.pdf" would be written as "evil.sh").
    for (QChar& c : last) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // Trailing blanks and dots are no part of the extension ("x.sh " is a
    // shell script; some systems drop them when the file is written).
    qsizetype end = last.size();
    while (end > 0 && (last.at(end - 1) == QLatin1Char('.') || last.at(end - 1).isSpace()))
        --end;
    if (end == 0)
        return {};
    last.truncate(end);
    return last;
}

AttachmentFiles::Saved AttachmentFiles::save(const QString& folder, const QString& name, const QByteArray& bytes)
{
    Saved saved;
    // Comparing with fileNameOf() rejects "a/b.txt", ".." and "x.sh " alike, which keeps the path
    // built below directly inside folder.
    if (name.isEmpty() || fileNameOf(name) != name) {
        saved.error = QStringLiteral("no usable file name");
        return saved;
    }
    const QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder)) {
        saved.error = QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(folder));
        return saved;
    }
    // The set compares paths as text, so this cleaned absolute form must match the one used in the
    // loop below and stored after writing.
    QString path = QDir::cleanPath(dir.absoluteFilePath(name));
    // Replacing needs a path this run wrote that is still a regular file. isFile() also holds for
    // a link to a file, hence the separate link test. QSaveFile puts the new content in place only
    // on commit(), so a failed write leaves the earlier file intact.
    if (occupied(path) && writtenFiles().contains(path) && QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            saved.error = file.errorString();
            return saved;
        }
    } else {
        // Does nothing when the plain name is free. With "a.pdf" and "a (2).pdf" taken, it stops
        // at "a (3).pdf".
        for (int n = 2; occupied(path); ++n)
            path = QDir::cleanPath(dir.absoluteFilePath(numbered(name, n)));
        // NewOnly: never through a file or link that appeared meanwhile.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            saved.error = file.errorString();
            return saved;
        }
        if (file.write(bytes) != bytes.size()) {
            // The message is taken before close(), which resets it; the partly written file is
            // then removed and its path never enters the set.
            saved.error = file.errorString();
            file.close();
            file.remove();
            return saved;
        }
        file.close();
        // Recorded only after a complete write, so the next save under this path may replace the
        // file.
        writtenFiles().insert(path);
    }
    saved.ok = true;
    saved.path = QDir::toNativeSeparators(path);
    saved.url = QUrl::fromLocalFile(path);
    return saved;
}

bool AttachmentFiles::isExecutableContent(const QString& fileName, const QByteArray& bytes)
{
    static const QSet<QString> extensions{
        QStringLiteral("exe"),     QStringLiteral("com"),  QStringLiteral("bat"),    QStringLiteral("cmd"),
        QStringLiteral("msi"),     QStringLiteral("scr"),  QStringLiteral("pif"),    QStringLiteral("cpl"),
        QStringLiteral("dll"),     QStringLiteral("so"),   QStringLiteral("dylib"),  QStringLiteral("sh"),
        QStringLiteral("bash"),    QStringLiteral("zsh"),  QStringLiteral("csh"),    QStringLiteral("ksh"),
        QStringLiteral("command"), QStringLiteral("py"),   QStringLiteral("pyw"),    QStringLiteral("pl"),
        QStringLiteral("rb"),      QStringLiteral("php"),  QStringLiteral("js"),     QStringLiteral("jse"),
        QStringLiteral("mjs"),     QStringLiteral("vbs"),  QStringLiteral("vbe"),    QStringLiteral("wsf"),
        QStringLiteral("wsh"),     QStringLiteral("ps1"),  QStringLiteral("psm1"),   QStringLiteral("jar"),
        QStringLiteral("apk"),     QStringLiteral("app"),  QStringLiteral("desktop"), QStringLiteral("run"),
        QStringLiteral("bin"),     QStringLiteral("elf"),  QStringLiteral("appimage"), QStringLiteral("deb"),
        QStringLiteral("rpm"),     QStringLiteral("lnk"),  QStringLiteral("reg"),    QStringLiteral("hta"),
        QStringLiteral("url"),     QStringLiteral("jnlp"), QStringLiteral("action"), QStringLiteral("workflow"),
    };
    // suffix() is the part after the last dot, so "invoice.pdf.EXE" is looked up as "exe"; the set
    // therefore holds lower-case entries without a dot.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (extensions.contains(suffix))
        return true;
    // Catches programs whose name says otherwise. The literal is split because E is a hex digit
    // and would otherwise be read as part of the \x7f escape.
    if (bytes.startsWith("#!") || bytes.startsWith("\x7f" "ELF") || bytes.startsWith("MZ"))
        return true;
    static const QStringList kinds{
        QStringLiteral("application/x-executable"),   QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-shellscript"),  QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-ms-dos-executable"), QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-msi"),          QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/vnd.android.package-archive"), QStringLiteral("application/javascript"),
        QStringLiteral("text/javascript"),            QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"),              QStringLiteral("application/x-ruby"),
    };
    const QMimeDatabase types;
    // MatchExtension looks at the name alone, so the file need not exist.
    const QMimeType byName = types.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    const QMimeType byContent = types.mimeTypeForData(bytes);
    // Either type is enough, so a script named like a document still counts. inherits() also
    // accepts aliases and types derived from a listed one.
    for (const QMimeType& type : {byName, byContent}) {
        for (const QString& kind : kinds) {
            if (type.inherits(kind))
                return true;
        }
    }
    return false;
}
