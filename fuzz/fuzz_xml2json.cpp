// The XML reader that turns a 7.0/8.0 view arch into the 6.1 node tree:
// any text must give a tree or an error, never a crash.
#include "XML2JSON.h"

#include <QJsonValue>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString xml = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const QJsonValue tree = XML2JSON::parse(xml, &error);
    // A tree and an error message never come together.
    if (!tree.isUndefined() && !error.isEmpty())
        __builtin_trap();
    return 0;
}
