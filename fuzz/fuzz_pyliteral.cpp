// The reader of the Python literals servers write domains and contexts in.
#include "PyLiteral.h"

#include <QJsonValue>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const QJsonValue value = PyLiteral::parse(text, &error);
    // Undefined comes with a message, a value without one.
    if (value.isUndefined() == error.isEmpty())
        __builtin_trap();
    return 0;
}
