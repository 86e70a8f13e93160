/*
 * Keeps one process-wide chain of locales and the translators installed for it. setLocaleChain
 * cleans the list, completes it with the fallback and reinstalls everything. getString applies the
 * current chain first if that has not happened yet, then has Qt look the key up in the installed
 * translators.
 */
#include "platform/Resources.h"

#include "platform/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QPointer>
#include <QTranslator>

namespace platform::resources {
namespace {

const QString kFallback = QStringLiteral("en_US");
const QString kRoot = QStringLiteral(":/i18n");

struct Bundle
{
    QStringList chain{kFallback};
    QList<QPointer<QTranslator>> installed;
    bool applied = false;
};

Bundle& bundle()
{
    static Bundle b;
    return b;
}

QString normalised(const QString& locale)
{
    QString l = locale.trimmed();
    l.replace(u'-', u'_');
    return l;
}

void uninstallAll(Bundle& b)
{
    for (const QPointer<QTranslator>& t : std::as_const(b.installed)) {
        // The translators are children of the application object and may already be gone with it.
        if (t) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    b.installed.clear();
}

void apply(Bundle& b)
{
    uninstallAll(b);
    QCoreApplication* app = QCoreApplication::instance();
    // applied is not set on this path, so getString tries again once there is an application
    // object.
    if (!app)
        return;
    b.applied = true;
    // Qt asks the most recently installed translator first, so the chain is
    // installed from its end (the fallback) to its start.
    const QDir root(kRoot);
    // For the chain fr_FR, en_US the en_US files go in first and the fr_FR files last, so fr_FR is
    // asked first.
    for (auto locale = b.chain.crbegin(); locale != b.chain.crend(); ++locale) {
        const QStringList files = root.entryList({QStringLiteral("*_%1.qm").arg(*locale)},
                                                 QDir::Files, QDir::Name);
        for (const QString& file : files) {
            auto* translator = new QTranslator(app);
            if (!translator->load(root.filePath(file))) {
                qCWarning(lcPlatform) << "could not load the translation" << root.filePath(file);
                delete translator;
                continue;
            }
            QCoreApplication::installTranslator(translator);
            b.installed << translator;
        }
    }
}

} // namespace

void setLocaleChain(const QStringList& locales)
{
    Bundle& b = bundle();
    b.chain.clear();
    for (const QString& locale : locales) {
        const QString l = normalised(locale);
        // "fr-FR", "fr_FR" and a blank entry leave a single fr_FR, and the chain becomes fr_FR,
        // en_US.
        if (!l.isEmpty() && !b.chain.contains(l))
            b.chain << l;
    }
    if (!b.chain.contains(kFallback))
        b.chain << kFallback;
    apply(b);
}

QStringList localeChain()
{
    return bundle().chain;
}

QString getString(const QString& key)
{
    Bundle& b = bundle();
    if (!b.applied)
        apply(b);
    const QByteArray id = key.toUtf8();
    return qtTrId(id.constData());
}

} // namespace platform::resources
