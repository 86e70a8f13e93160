/*
 * Turns received bytes into a request and a reply back into bytes. parse() can be called again as
 * data is added to the same buffer: it leaves the buffer alone until a whole request is there,
 * then cuts off just that request, so the start of a following one stays for the next call. Path,
 * query, cookies and form are all filled in that one step. For output, json() and html() build
 * common replies, and serialize() adds the framing headers the reply does not set.
 */
#include "FakeHttp.h"

#include <QJsonDocument>
#include <QUrl>

QByteArray FakeHttpRequest::header(const QByteArray& name) const
{
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QString FakeHttpRequest::contentType() const
{
    return QString::fromLatin1(header("Content-Type")).section(QLatin1Char(';'), 0, 0).trimmed().toLower();
}

bool FakeHttpRequest::keepAlive() const
{
    // HTTP/1.0 closes unless the client asks for keep-alive. Other versions stay open unless it
    // asks for close.
    const QByteArray c = header("Connection").toLower();
    if (httpVersion == "HTTP/1.0")
        return c.contains("keep-alive");
    return !c.contains("close");
}

static QString decodeFormComponent(QByteArray s)
{
    // Plus signs must become spaces before percent decoding: a%2Bb+c gives "a+b c". In the other
    // order the encoded plus would be lost too.
    s.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(s));
}

static void parseMultipart(const QByteArray& body, const QByteArray& boundary, QJsonObject& form)
{
    const QByteArray delim = "--" + boundary;
    qsizetype pos = body.indexOf(delim);
    while (pos >= 0) {
        pos += delim.size();
        if (body.mid(pos, 2) == "--")
            break;
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            break;
        const QByteArray head = body.mid(pos, headEnd - pos);
        // A part ends at the line break before the next delimiter, so that break is not part of
        // the content. A last part with no delimiter after it is dropped.
        const qsizetype next = body.indexOf("\r\n" + delim, headEnd + 4);
        if (next < 0)
            break;
        const QByteArray content = body.mid(headEnd + 4, next - headEnd - 4);
        QString name, filename;
        for (const QByteArray& line : head.split('\n')) {
            const QByteArray l = line.trimmed();
            if (!l.toLower().startsWith("content-disposition:"))
                continue;
            for (QByteArray part : l.mid(l.indexOf(':') + 1).split(';')) {
                part = part.trimmed();
                const qsizetype eq = part.indexOf('=');
                if (eq < 0)
                    continue;
                const QByteArray key = part.left(eq).trimmed().toLower();
                QByteArray value = part.mid(eq + 1).trimmed();
                if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
                    value = value.mid(1, value.size() - 2);
                if (key == "name")
                    name = QString::fromUtf8(value);
                else if (key == "filename")
                    filename = QString::fromUtf8(value);
            }
        }
        if (!name.isEmpty()) {
            form.insert(name, QString::fromUtf8(content));
            if (!filename.isEmpty())
                form.insert(name + QStringLiteral(".filename"), filename);
        }
        // Skips the line break so that pos is at the delimiter itself, where the top of the loop
        // expects it.
        pos = next + 2;
    }
}

FakeHttpRequest::Parse FakeHttpRequest::parse(QByteArray& buffer, FakeHttpRequest& out, QString* error)
{
    // Bad and Incomplete leave both buffer and out untouched; out is assigned only once everything
    // has been read.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        // The limit of 1 MiB counts only while the blank line that ends the head has not been
        // found.
        if (buffer.size() > 1024 * 1024) {
            if (error) *error = QStringLiteral("header too large");
            return Parse::Bad;
        }
        return Parse::Incomplete;
    }
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes
    // below.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3) {
        if (error) *error = QStringLiteral("bad request line");
        return Parse::Bad;
    }
    FakeHttpRequest r;
    r.method = requestLine[0];
    r.target = requestLine[1];
    r.httpVersion = requestLine[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        r.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // The body is measured by Content-Length alone, so a transfer coding other than identity
    // cannot be read.
    if (!r.header("Transfer-Encoding").isEmpty() && r.header("Transfer-Encoding").toLower() != "identity") {
        if (error) *error = QStringLiteral("chunked request bodies are not supported");
        return Parse::Bad;
    }
    bool ok = true;
    const QByteArray lengthText = r.header("Content-Length");
    // ok starts as true, so a missing Content-Length means an empty body and not an error.
    const qsizetype length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
    if (!ok || length < 0) {
        if (error) *error = QStringLiteral("bad Content-Length");
        return Parse::Bad;
    }
    // The 4 is the blank line's \r\n\r\n: with headEnd 100 and a length of 20, 124 bytes are
    // needed.
    if (buffer.size() < headEnd + 4 + length)
        return Parse::Incomplete;
    r.body = buffer.mid(headEnd + 4, length);
    // Nothing after this point can fail, so bytes are removed only for a request that is then
    // returned.
    buffer.remove(0, headEnd + 4 + length);

    const qsizetype q = r.target.indexOf('?');
    // The target is split before decoding, so an encoded question mark (%3F) stays in the path.
    const QByteArray rawPath = q < 0 ? r.target : r.target.left(q);
    r.path = QString::fromUtf8(QByteArray::fromPercentEncoding(rawPath));
    if (q >= 0) {
        for (const QByteArray& pair : r.target.mid(q + 1).split('&')) {
            if (pair.isEmpty())
                continue;
            const qsizetype eq = pair.indexOf('=');
            r.query.addQueryItem(decodeFormComponent(eq < 0 ? pair : pair.left(eq)),
                                 eq < 0 ? QString() : decodeFormComponent(pair.mid(eq + 1)));
        }
    }
    for (const auto& [k, v] : r.headers) {
        if (k.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& c : v.split(';')) {
            const qsizetype eq = c.indexOf('=');
            if (eq <= 0)
                continue;
            QByteArray value = c.mid(eq + 1).trimmed();
            if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
                value = value.mid(1, value.size() - 2);
            r.cookies.insert(QString::fromLatin1(c.left(eq).trimmed()), QString::fromUtf8(value));
        }
    }
    const QString ct = r.contentType();
    if (ct == QLatin1String("application/x-www-form-urlencoded")) {
        for (const QByteArray& pair : r.body.split('&')) {
            if (pair.isEmpty())
                continue;
            const qsizetype eq = pair.indexOf('=');
            // A repeated form field keeps its last value, because insert() replaces, while the
            // query above keeps every pair.
            r.form.insert(decodeFormComponent(eq < 0 ? pair : pair.left(eq)),
                          eq < 0 ? QString() : decodeFormComponent(pair.mid(eq + 1)));
        }
    } else if (ct == QLatin1String("multipart/form-data")) {
        QByteArray boundary;
        for (QByteArray part : r.header("Content-Type").split(';')) {
            part = part.trimmed();
            if (part.toLower().startsWith("boundary=")) {
                // 9 is the length of "boundary=". Only the comparison is lower-cased, since the
                // boundary's own case matters when searching the body.
                boundary = part.mid(9);
                if (boundary.startsWith('"') && boundary.endsWith('"'))
                    boundary = boundary.mid(1, boundary.size() - 2);
            }
        }
        if (!boundary.isEmpty())
            parseMultipart(r.body, boundary, r.form);
    }
    out = r;
    return Parse::Complete;
}

void FakeHttpReply::setHeader(const QByteArray& name, const QByteArray& value)
{
    // Runs backwards because removeAt() shifts the later entries down.
    for (qsizetype i = headers.size() - 1; i >= 0; --i)
        if (headers[i].first.compare(name, Qt::CaseInsensitive) == 0)
            headers.removeAt(i);
    headers.append({name, value});
}

void FakeHttpReply::addHeader(const QByteArray& name, const QByteArray& value)
{
    headers.append({name, value});
}

QByteArray FakeHttpReply::header(const QByteArray& name) const
{
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

void FakeHttpReply::setCookie(const QString& name, const QString& value, const QString& attributes)
{
    QByteArray c = name.toUtf8() + '=' + value.toUtf8();
    if (!attributes.isEmpty())
        c += "; " + attributes.toUtf8();
    // Appended and not replaced, so several cookies each get a Set-Cookie line.
    headers.append({"Set-Cookie", c});
}

QByteArray FakeHttpReply::reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "FOUND";
    case 303: return "SEE OTHER";
    case 400: return "BAD REQUEST";
    case 404: return "NOT FOUND";
    case 405: return "METHOD NOT ALLOWED";
    case 500: return "INTERNAL SERVER ERROR";
    default: return "UNKNOWN";
    }
}

QByteArray FakeHttpReply::serialize(bool keepAlive) const
{
    if (!raw.isEmpty())
        return raw;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' '
        + (reason.isEmpty() ? reasonPhrase(status) : reason) + "\r\n";
    // Framing headers set on the reply win over the computed ones. A Content-Length given there is
    // written as it is, even when it differs from the body size.
    bool hasLength = false, hasConnection = false;
    for (const auto& [k, v] : headers) {
        if (k.compare("Content-Length", Qt::CaseInsensitive) == 0)
            hasLength = true;
        if (k.compare("Connection", Qt::CaseInsensitive) == 0)
            hasConnection = true;
        out += k + ": " + v + "\r\n";
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!hasConnection)
        out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    return out + body;
}

FakeHttpReply FakeHttpReply::json(const QJsonObject& body)
{
    FakeHttpReply r;
    r.setHeader("Content-Type", "application/json");
    r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return r;
}

FakeHttpReply FakeHttpReply::html(int status, const QByteArray& body)
{
    FakeHttpReply r;
    r.status = status;
    r.setHeader("Content-Type", "text/html; charset=utf-8");
    r.body = body;
    return r;
}
