#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrlQuery>

// One HTTP/1.1 request as the fake server received it.
struct FakeHttpRequest
{
    QByteArray method;
    QByteArray target;   // as sent: path and query
    QString path;        // decoded path without the query
    QUrlQuery query;
    QByteArray httpVersion;
    QList<QPair<QByteArray, QByteArray>> headers;
    QMap<QString, QString> cookies;
    QByteArray body;
    // Form fields of an application/x-www-form-urlencoded or multipart/form-data
    // body (file parts: their content as text, and "<name>.filename").
    QJsonObject form;

    QByteArray header(const QByteArray& name) const; // case-insensitive, first one
    QString contentType() const;                     // lower case, without parameters
    bool keepAlive() const;

    enum class Parse { Incomplete, Complete, Bad };
    // Parses one request at the start of buffer; on Complete, consumed bytes are removed.
    static Parse parse(QByteArray& buffer, FakeHttpRequest& out, QString* error = nullptr);
};

// A reply. When `raw` is not empty it is written to the socket exactly as it is.
struct FakeHttpReply
{
    int status = 200;
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray raw;

    void setHeader(const QByteArray& name, const QByteArray& value); // replaces
    void addHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;
    void setCookie(const QString& name, const QString& value, const QString& attributes = QStringLiteral("Path=/"));
    // Status line, headers (with Content-Length) and body.
    QByteArray serialize(bool keepAlive) const;

    static FakeHttpReply json(const QJsonObject& body);
    static FakeHttpReply html(int status, const QByteArray& body);
    static QByteArray reasonPhrase(int status);
};
