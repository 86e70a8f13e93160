#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class BaseButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The frame of one chart on a chart screen: a title and a subtitle over
// the chart and what goes with it (`content`, placed in `contentGroup` in
// order), and an option button that opens a strip with a collapse, a save
// and a share button.
//
// States: "normal" (the option button, when optionButtonVisible, and no
// strip) and "option" (the strip instead of the option button). Save and
// share go back to "normal" first and work on the next frame, so the strip
// is never in the picture:
// - save: a snapshot of the whole card, PNG at 300 dots per inch, handed
//   to the save-file dialog with the suggested name "chart.png" (where the
//   user puts it is the dialog's business);
// - share: the same snapshot as JPEG, on white, written to "chart.jpg" in
//   Main::documentsFolder() (replacing the app's earlier picture), then
//   Main::shareImage with that file.
// Both go through replaceable functions, so tests (and platforms with
// their own sheets) can stand in for the dialog and the share hook.
class Card : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle NOTIFY subtitleChanged)
    Q_PROPERTY(bool optionButtonVisible READ optionButtonVisible WRITE setOptionButtonVisible NOTIFY
                   optionButtonVisibleChanged)
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY currentStateChanged)

public:
    static constexpr const char* className = "co.velmarik.components::Card";
    static constexpr int kSnapshotDpi = 300;
    static constexpr int kShareJpegQuality = 90;

    // Gets the PNG bytes and the suggested file name; shows the platform's
    // save dialog (without waiting for it) by default.
    using SaveFileFunction = std::function<void(const QByteArray& content, const QString& suggestedName, QWidget* parent)>;
    // Gets the file just written; Main::shareImage by default.
    using ShareImageFunction = std::function<void(const QString& file)>;

    explicit Card(QWidget* parent = nullptr);
    ~Card() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& subtitle);

    // The chart and what goes with it, in order; setting it again takes the
    // earlier elements out of the card (they stay its children, hidden).
    QList<QWidget*> content() const;
    void setContent(const QList<QWidget*>& content);

    // Shows or hides the option button at once; off, the card cannot be
    // saved or shared from its buttons.
    bool optionButtonVisible() const { return m_optionButtonVisible; }
    void setOptionButtonVisible(bool visible);

    // "normal" or "option"; other names are ignored.
    QString currentState() const { return m_state; }
    void setCurrentState(const QString& state);

    BaseButton* optionBtn() const { return m_optionBtn; }
    BaseButton* collapseOptionBtn() const { return m_collapseOptionBtn; }
    BaseButton* saveBtn() const { return m_saveBtn; }
    BaseButton* shareBtn() const { return m_shareBtn; }
    QLabel* titleDisplay() const { return m_titleDisplay; }
    QLabel* subtitleDisplay() const { return m_subtitleDisplay; }
    QWidget* contentGroup() const { return m_contentGroup; }

    // The whole card as it is drawn now, at 300 dots per inch: the pixels
    // of the screen scaled by 300 over the application DPI, with that
    // resolution recorded in the image.
    QImage snapshot() const;
    // The snapshot as PNG bytes.
    QByteArray snapshotPng() const;
    // The snapshot as JPEG on a white ground (empty when there is none).
    QByteArray snapshotJpeg() const;

    // The save and share steps themselves (the buttons run them a frame
    // after returning to "normal").
    void save();
    // The file written, or "" when it could not be written.
    QString share();

    // The file name the share writes into the documents folder.
    static QString shareFileName() { return QStringLiteral("chart.jpg"); }
    static QString saveFileName() { return QStringLiteral("chart.png"); }

    // Null restores the default.
    static void setSaveFileFunction(SaveFileFunction function);
    static void setShareImageFunction(ShareImageFunction function);
    // The default save: a non-modal save dialog, suggested name selected;
    // the bytes are written to the chosen file when the user accepts.
    static void openSaveDialog(const QByteArray& content, const QString& suggestedName, QWidget* parent);

Q_SIGNALS:
    void titleChanged();
    void subtitleChanged();
    void optionButtonVisibleChanged();
    void currentStateChanged();
    // A share wrote this file and handed it on.
    void shared(const QString& file);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyState();
    void saveLater();
    void shareLater();

    QString m_title;
    QString m_subtitle;
    bool m_optionButtonVisible = true;
    QString m_state = QStringLiteral("normal");
    QLabel* m_titleDisplay;
    QLabel* m_subtitleDisplay;
    BaseButton* m_optionBtn;
    QWidget* m_optionStrip;
    BaseButton* m_collapseOptionBtn;
    BaseButton* m_saveBtn;
    BaseButton* m_shareBtn;
    QWidget* m_contentGroup;
    QVBoxLayout* m_contentLayout;
    QList<QPointer<QWidget>> m_content;
};
