// /web/report: the form POST that prints a report, per version.
#include "FakeOdooServer.h"
#include "FakePyLiteral.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QUrl>

// Prints a stored report and answers the form post that asks for it. reportRoute reads the action
// from the form, builds the context, settles the record ids and finds the report by name;
// renderReport then produces the body and reports the format it chose. That format decides both
// the Content-Type and the file extension, so rendering has to come before the headers. The rest
// of reportRoute shapes the file name, the Content-Disposition header and the fileToken cookie by
// server version.
static QByteArray reportMimeType(const QString& format)
{
    static const QHash<QString, QByteArray> types = {
        {QStringLiteral("doc"), "application/vnd.ms-word"},
        {QStringLiteral("html"), "text/html"},
        {QStringLiteral("odt"), "application/vnd.oasis.opendocument.text"},
        {QStringLiteral("pdf"), "application/pdf"},
        {QStringLiteral("sxw"), "application/vnd.sun.xml.writer"},
        {QStringLiteral("xls"), "application/vnd.ms-excel"},
    };
    // A format outside the table, such as the "raw" and "txt" that renderReport can return, is
    // served as octet-stream.
    return types.value(format, "octet-stream");
}

// The format pointer is written on both return paths, so it must not be null. An unknown model
// yields no records, and the result then holds the title alone.
QByteArray FakeOdooServer::renderReport(const QJsonObject& report, const QString& model, const QList<int>& ids,
                                        QString* format)
{
    const QString title = report.value(QStringLiteral("name")).toString(report.value(QStringLiteral("report_name")).toString());
    // the lines of the report: one block per record
    QStringList lines;
    const FakeModel* m = m_store.model(model);
    // The loop below dereferences m without a check; that holds because records stays empty when
    // the model is unknown.
    const QJsonArray records = m ? m_store.read(model, ids, {}, {{"bin_size", true}}) : QJsonArray();
    for (const QJsonValue& rv : records) {
        const QJsonObject rec = rv.toObject();
        const int id = rec.value(QStringLiteral("id")).toInt();
        lines << QStringLiteral("%1 #%2: %3").arg(m->description).arg(id).arg(m_store.displayName(model, id));
        QStringList names = m->fields.keys();
        for (const QString& f : names) {
            const QJsonObject d = m->fields.value(f).toObject();
            const QString t = d.value(QStringLiteral("type")).toString();
            if (t == QLatin1String("binary") || t == QLatin1String("one2many") || t == QLatin1String("many2many"))
                continue;
            QJsonValue v = rec.value(f);
            QString text;
            // A many2one value is an [id, name] pair, and element 1 is the name to print.
            if (v.isArray())
                text = v.toArray().at(1).toString();
            else if (v.isBool())
                text = v.toBool() ? QStringLiteral("Yes") : QString();
            else if (v.isDouble())
                text = QString::number(v.toDouble(), 'f', t == QLatin1String("integer") ? 0 : 2);
            else
                text = v.toString();
            if (!text.isEmpty())
                lines << QStringLiteral("  %1: %2").arg(d.value(QStringLiteral("string")).toString(f), text);
        }
    }
    const QString reportType = report.value(QStringLiteral("report_type")).toString(QStringLiteral("pdf"));
    // Either a genshi-raw input format or a raw or txt report type selects plain text. Other types
    // are drawn as PDF, whatever report_type says.
    const bool text = report.value(QStringLiteral("in_format")).toString() == QLatin1String("genshi-raw")
        || reportType == QLatin1String("raw") || reportType == QLatin1String("txt");
    if (text) {
        *format = report.value(QStringLiteral("in_format")).toString() == QLatin1String("genshi-raw")
            ? QStringLiteral("raw") : reportType;
        return (title + QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    }
    *format = QStringLiteral("pdf");
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and the writer before pdf is returned, since the writer
        // puts its output into pdf through the buffer.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("FakeOdooServer"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dots per inch one device unit is one point, so the positions and line steps below
        // are in points.
        writer.setResolution(72);
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(16);
        painter.setFont(font);
        int y = 40;
        painter.drawText(40, y, title);
        font.setPointSize(10);
        painter.setFont(font);
        y += 30;
        const int pageHeight = writer.height();
        for (const QString& line : lines) {
            // With a page height of 800 the limit is 760: the first page starts its lines at y 70
            // and takes 50 of them, up to 756; the next would be at 770 and opens a new page,
            // which starts at 40 and has room for 52.
            if (y > pageHeight - 40) {
                writer.newPage();
                y = 40;
            }
            painter.drawText(40, y, line);
            y += 14;
        }
        painter.end();
    }
    return pdf;
}

FakeHttpReply FakeOdooServer::reportRoute(Call& c)
{
    if (m_version != Version::V80)
        requireSession(c);
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(c.params.value(QStringLiteral("action")).toString().toUtf8(), &perr);
    if (perr.error != QJsonParseError::NoError || !doc.isObject())
        throw FakeFault::webException(QStringLiteral("ValueError"), QStringLiteral("No JSON object could be decoded"));
    QJsonObject action = doc.object();
    const QString token = c.params.value(QStringLiteral("token")).toString();
    QJsonObject context;
    const QJsonObject actionContext = action.value(QStringLiteral("context")).toObject();
    // In 6.1 the action's context may be a reference to text kept in the session, so it is passed
    // on unconverted and evaluated after the request context. The later versions merge plain
    // objects, and the action's keys win.
    if (m_version == Version::V61) {
        context = evalContext61(c, QJsonObject{{"__ref", "compound_context"},
                                               {"__contexts", QJsonArray{c.context, action.value(QStringLiteral("context"))}}});
    } else {
        context = c.context;
        for (auto it = actionContext.begin(); it != actionContext.end(); ++it)
            context.insert(it.key(), it.value());
    }
    QJsonValue idsValue = context.value(QStringLiteral("active_ids"));
    // This check comes before datas is read, so 6.1 and 7.0 raise it even when datas brings its
    // own ids. In 8.0 absent ids simply give an empty list.
    if (idsValue.isUndefined() && m_version != Version::V80)
        throw FakeFault::webException(QStringLiteral("KeyError"), QStringLiteral("'active_ids'"));
    QJsonObject datas = action.value(QStringLiteral("datas")).toObject();
    // Ids in datas take precedence over active_ids from the context.
    if (datas.contains(QStringLiteral("ids")))
        idsValue = datas.value(QStringLiteral("ids"));
    QList<int> ids;
    for (const QJsonValue& v : idsValue.toArray())
        ids << v.toInt();
    if (!action.contains(QStringLiteral("report_name")))
        throw FakeFault::webException(QStringLiteral("KeyError"), QStringLiteral("'report_name'"));
    const QString reportName = action.value(QStringLiteral("report_name")).toString();
    // the report service looks the report up by its name
    QJsonObject report;
    for (int id : m_store.allIds(QStringLiteral("ir.actions.report.xml"))) {
        const QJsonObject r = m_store.action(id);
        if (r.value(QStringLiteral("report_name")).toString() == reportName) {
            report = r;
            break;
        }
    }
    if (report.isEmpty())
        throw FakeFault::exception(QStringLiteral("Exception"), QStringLiteral("Report %1 not found").arg(reportName));
    QString format;
    const QByteArray content = renderReport(report, report.value(QStringLiteral("model")).toString(), ids, &format);

    QString fileName = reportName;
    if (m_version == Version::V80) {
        fileName = action.contains(QStringLiteral("name")) ? action.value(QStringLiteral("name")).toString()
                                                           : report.value(QStringLiteral("name")).toString(reportName);
        fileName = QStringLiteral("%1.%2").arg(fileName, format);
    } else if (actionContext.value(QStringLiteral("active_model")).isString()
               && !actionContext.value(QStringLiteral("active_model")).toString().isEmpty()
               && !actionContext.value(QStringLiteral("active_ids")).toArray().isEmpty()) {
        QStringList names;
        const QString activeModel = actionContext.value(QStringLiteral("active_model")).toString();
        QList<int> activeIds;
        for (const QJsonValue& v : actionContext.value(QStringLiteral("active_ids")).toArray())
            activeIds << v.toInt();
        if (m_store.hasModel(activeModel)) {
            for (const QJsonValue& pair : m_store.nameGet(activeModel, activeIds)) {
                const QString n = pair.toArray().at(1).toString();
                // A record with an empty name is represented by its id: [7, ""] adds "7".
                names << (n.isEmpty() ? QString::number(pair.toArray().at(0).toInt()) : n);
            }
        } else if (m_version == Version::V61) {
            // Only 6.1 fails on an unknown active model; 7.0 goes on without record names.
            throw FakeFault::exceptOsv(QStringLiteral("Object Error"), QStringLiteral("Object %1 doesn't exist").arg(activeModel));
        }
        if (action.value(QStringLiteral("name")).isString() && !action.value(QStringLiteral("name")).toString().isEmpty())
            names.prepend(action.value(QStringLiteral("name")).toString());
        if (!names.isEmpty()) {
            static const QRegularExpression unsafe(QStringLiteral("[/:(\")<>|?*]|(\\\\)"));
            // Action name "Invoice" with records "INV/001" and "INV/002" gives
            // "Invoice-INV_001-INV_002".
            fileName = names.join(QLatin1Char('-')).replace(unsafe, QStringLiteral("_"));
        }
    }
    FakeHttpReply r;
    r.body = content;
    r.setHeader("Content-Type", reportMimeType(format));
    if (m_version == Version::V61) {
        r.setHeader("Content-Disposition", QStringLiteral("attachment; filename=\"%1.%2\"").arg(fileName, format).toUtf8());
        bool ok = false;
        // 6.1 reads the token as an integer and sends the parsed number back, so "007" returns as
        // 7 and a non-numeric token fails the request.
        const qint64 t = token.toLongLong(&ok);
        if (!ok)
            throw FakeFault::webException(QStringLiteral("ValueError"),
                                          QStringLiteral("invalid literal for int() with base 10: '%1'").arg(token));
        c.extraCookies.append({QStringLiteral("fileToken"), QString::number(t)});
    } else {
        if (m_version == Version::V70) {
            // The cut is made before the extension is added, so the extension survives: 251
            // characters plus ".pdf" make 255.
            fileName = fileName.left(251);
            fileName = QStringLiteral("%1.%2").arg(fileName, format);
        }
        // werkzeug's user agent sniffing as content_disposition() does it
        const QString ua = QString::fromUtf8(c.http->header("User-Agent"));
        // urllib2.quote: '/' stays, '~' is escaped
        const QByteArray escaped = QUrl::toPercentEncoding(fileName, "/", "~");
        QString browser;
        int browserVersion = 0;
        static const QRegularExpression msie(QStringLiteral("msie[/\\sa-z(]*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression safari(QStringLiteral("safari[/\\sa-z(]*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression chrome(QStringLiteral("chrome|chromium|android"), QRegularExpression::CaseInsensitiveOption);
        if (auto mm = msie.match(ua); mm.hasMatch()) {
            browser = QStringLiteral("msie");
            browserVersion = mm.captured(1).toInt();
        } else if (auto sm = safari.match(ua); sm.hasMatch() && !chrome.match(ua).hasMatch()) {
            browser = QStringLiteral("safari");
            browserVersion = sm.captured(1).toInt();
        }
        QByteArray disposition;
        // Old Internet Explorer gets the percent-encoded name in the plain parameter. Safari gets
        // raw bytes, UTF-8 in 7.0 and Latin-1 in 8.0, where this applies only below version 537.
        // Other browsers get the encoded filename* form.
        if (browser == QLatin1String("msie") && browserVersion < 9)
            disposition = "attachment; filename=" + escaped;
        else if (browser == QLatin1String("safari") && (m_version == Version::V70 || browserVersion < 537))
            disposition = "attachment; filename=" + (m_version == Version::V70 ? fileName.toUtf8() : fileName.toLatin1());
        else
            disposition = "attachment; filename*=UTF-8''" + escaped;
        r.setHeader("Content-Disposition", disposition);
        c.extraCookies.append({QStringLiteral("fileToken"), token});
    }
    r.setHeader("Content-Length", QByteArray::number(content.size()));
    return r;
}
