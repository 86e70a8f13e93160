#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

class OdooConnection;
class OdooSessionAuthenticate;
class QNetworkReply;

// Downloads a printed report of one record: a form POST to "/web/report"
// whose reply is the report itself, a PDF or (for an action whose in_format
// is "genshi-raw") plain text. The report is saved in the app's folder of
// the documents folder (platform::documentsFolder(), as
// Main::documentsFolder() gives it) as "tmp.pdf" or "tmp.txt", replacing
// the previous one of its kind.
//
// A reply is a report only when its HTTP status is 200 and its body is one
// (a PDF starts with "%PDF"; a text report is not empty); redirects are not
// followed. Anything else is a failure: busy is cleared, the files and the
// result members keep the last report, and fault(message) is emitted with
// one sentence for the user (the detail goes to the log). A download has a
// longer overall deadline than other requests (OdooService::
// reportDeadlineMs), may stay silent up to that deadline (a server can take
// minutes to start sending a report), and has the same size cap.
class OdooReport : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/OdooConnection.h")
    Q_MOC_INCLUDE("odoo/services/session/OdooSessionAuthenticate.h")
    Q_PROPERTY(QString endpoint READ endpoint CONSTANT)
    Q_PROPERTY(QString url READ url NOTIFY urlChanged)
    Q_PROPERTY(OdooSessionAuthenticate* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(OdooConnection* connection READ connection WRITE setConnection NOTIFY connectionChanged)
    Q_PROPERTY(QString session_id READ session_id WRITE setSession_id NOTIFY session_idChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultTextChanged)
    Q_PROPERTY(QByteArray resultByte READ resultByte NOTIFY resultByteChanged)
    Q_PROPERTY(QString resultFile READ resultFile NOTIFY resultFileChanged)
    Q_PROPERTY(QString resultURL READ resultURL NOTIFY resultURLChanged)

public:
    // The fixed download tag sent with every download.
    static inline const QString downloadToken = QStringLiteral("1389000000000");

    // Takes the application's current session (Main::oeAuth, asked through
    // platform::appState()).
    explicit OdooReport(QObject* parent = nullptr);
    ~OdooReport() override;

    // Downloads the report that the report action describes, for record
    // active_id of model; id is the report action's own id. The action goes
    // with its context replaced by {model, id, active_id, active_ids}. A new
    // download supersedes one in flight. Without a connection, nothing.
    Q_INVOKABLE void loadReport(const QString& model, quint32 id, quint32 active_id, const QJsonObject& action);

    QString endpoint() const { return QStringLiteral("/web/report"); }
    QString url() const { return m_url; }
    OdooSessionAuthenticate* session() const;
    void setSession(OdooSessionAuthenticate* session);
    OdooConnection* connection() const;
    void setConnection(OdooConnection* connection);
    QString session_id() const { return m_session_id; }
    void setSession_id(const QString& id);
    bool busy() const { return m_busy; }
    QString resultText() const { return m_resultText; }
    QByteArray resultByte() const { return m_resultByte; }
    QString resultFile() const { return m_resultFile; }
    QString resultURL() const { return m_resultURL; }

Q_SIGNALS:
    void urlChanged();
    void sessionChanged();
    void connectionChanged();
    void session_idChanged();
    void busyChanged();
    void resultTextChanged();
    void resultByteChanged();
    void resultFileChanged();
    void resultURLChanged();
    // A report was saved: resultURL, resultFile and resultText or resultByte
    // describe it.
    void oeResult();
    // The download failed; message says why.
    void fault(const QString& message);

private:
    void setBusy(bool busy);
    void onFinished(quint64 ticket, bool asText);
    void fail(const QString& message, const QString& detail = QString());
    bool writeFile(const QString& name, const QByteArray& bytes, QString* error);
    void dropPending();

    QString m_url;
    QPointer<QObject> m_session;
    QPointer<OdooConnection> m_connection;
    QString m_session_id;
    bool m_busy = false;
    QString m_resultText;
    QByteArray m_resultByte;
    QString m_resultFile;
    QString m_resultURL;
    QPointer<QNetworkReply> m_reply;
    quint64 m_ticket = 0;
    // Why the transport ended the download itself, and what the TLS layer
    // said about the certificate, for the download in flight.
    QString m_endedBecause;
    QString m_sslReason;
};
