#pragma once

#include "components/OdooView.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

class BaseButton;
class BusyIndicatorWithStatus;
class NetworkPrinter;
class QLabel;
class QPdfDocument;
class QPlainTextEdit;

// The report screen: shows a report file that has just been downloaded,
// prints it on the network printer of the connection record, opens it in
// the system (Android) and hands it to the share sheet (iOS).
//
// Its data is the file's URL ("file:///.../tmp.pdf", a QString or a QUrl; a
// bare path is taken as a local file). At creation the file is read once:
// `fileInfoDisplay` shows its extension and native path, `rawPreviewDisplay`
// its content as UTF-8 text (a byte order mark dropped). On the next frame,
// when the file exists, the file view is laid over the raw preview: a PDF
// viewer for a "pdf" file, a plain text view of the file for any other kind.
// The device's back key disposes the file view before the screen is popped.
//
// The buttons defer their work to the next frame and do nothing while no
// file was read:
// - print (`printIP`) sends a PDF as its bytes and any other file as its
//   UTF-8 text without byte order mark, at most 65,535 bytes; the busy
//   indicator shows while it runs, a failure shows a long toast;
// - open (`openFileBtn`) opens the file URL in the system, on Android only;
// - share (`shareFile`), on iOS only: a "pdf" file is shared as its URL
//   (also shown in a long toast), a "txt" or "raw" file as its text; other
//   kinds are not shared.
//
// It stays alive while covered.
class PrintView : public OdooView
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.views::PrintView";
    // The message that goes with everything shared.
    static inline const QString shareMessage = QStringLiteral("Shared from Sorrelix app.");

    explicit PrintView(QWidget* parent = nullptr);
    ~PrintView() override;

    QLabel* fileInfoDisplay() const { return m_fileInfoDisplay; }
    QPlainTextEdit* rawPreviewDisplay() const { return m_rawPreviewDisplay; }
    BaseButton* openFileBtn() const { return m_openFileBtn; }
    BaseButton* shareFile() const { return m_shareFile; }
    BaseButton* printIP() const { return m_printIP; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busyIndicator; }
    NetworkPrinter* printer() const { return m_printer; }
    // The view over the raw preview (a QPdfView or a QPlainTextEdit); null
    // before it is made, when the file does not exist and after leaving.
    QWidget* fileView() const { return m_fileView; }

    // The file of the data: its native path, its extension in lower case and
    // its URL; empty without data.
    QString filePath() const { return m_filePath; }
    QString extension() const { return m_extension; }
    QUrl fileUrl() const { return m_fileUrl; }
    // Whether the content was read (the file existed), and the content.
    bool contentRead() const { return m_contentRead; }
    QByteArray content() const { return m_content; }
    // The content as text.
    QString text() const { return m_text; }

    // The bytes a print sends: a PDF's content as it is, any other file's
    // text in UTF-8 without byte order mark.
    QByteArray printPayload() const;

    // Starts a print of the file to the printer of the connection record.
    void printSocket();

protected:
    void onCreationComplete() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void readFile();
    void makeFileView();
    void disposeFileView();
    void openFile();
    void share();
    void placeBusyIndicator();

    QLabel* m_fileInfoDisplay;
    QWidget* m_previewArea;
    QPlainTextEdit* m_rawPreviewDisplay;
    BaseButton* m_openFileBtn;
    BaseButton* m_shareFile;
    BaseButton* m_printIP;
    BusyIndicatorWithStatus* m_busyIndicator;
    NetworkPrinter* m_printer;
    QPointer<QWidget> m_fileView;
    QPointer<QPdfDocument> m_pdfDocument;

    QString m_filePath;
    QString m_extension;
    QUrl m_fileUrl;
    bool m_contentRead = false;
    QByteArray m_content;
    QString m_text;
};
