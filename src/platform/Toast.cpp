/*
 * Shows one short message at a time over the main window and hides it when a timer runs out. The
 * static calls forward to a single controller that holds the text, the timer and the label. Text
 * and timer decide whether a toast counts as up; the label only displays it and may be missing.
 * Resizing the window places the label anew.
 */
#include "platform/Toast.h"

#include "platform/MainWindow.h"
#include "platform/Units.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace platform {
namespace {

class ToastLabel : public QLabel
{
public:
    explicit ToastLabel(QWidget* parent)
        : QLabel(parent)
    {
        setObjectName(QStringLiteral("toast"));
        setTextFormat(Qt::PlainText);
        // Clicks pass through the toast to the widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setContentsMargins(dpi(16), dpi(10), dpi(16), dpi(10));
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        setPalette(pal);
        hide();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // This painter must be gone before QLabel draws the text, because a widget can have
            // only one active painter at a time; the inner block ends it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x33, 0x33, 0x33, 230));
            const qreal radius = dp(8);
            painter.drawRoundedRect(QRectF(rect()), radius, radius);
        }
        QLabel::paintEvent(event);
    }
};

class ToastController : public QObject
{
public:
    static ToastController& instance()
    {
        static ToastController* controller = new ToastController;
        return *controller;
    }

    void show(const QString& text, int ms)
    {
        // Text and timer are set before the label is looked for, so they hold even without a main
        // window. Starting a running timer restarts it, giving the newer toast its full time.
        m_text = text;
        m_timer.start(ms);
        QLabel* overlay = ensureLabel();
        if (!overlay)
            return;
        overlay->setText(text);
        overlay->setAccessibleName(text);
        place();
        overlay->show();
        overlay->raise();
        QAccessibleEvent event(overlay, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }

    // Runs on timeout too; the label is kept for the next toast.
    void hide()
    {
        m_timer.stop();
        m_text.clear();
        if (m_label) {
            m_label->hide();
            m_label->clear();
        }
    }

    QString text() const { return m_timer.isActive() ? m_text : QString(); }
    int remaining() const { return m_timer.isActive() ? m_timer.remainingTime() : -1; }
    QLabel* label() const { return m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    ToastController()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { hide(); });
    }

    // Ties the label to the current main window. When that changes, the old label is deleted,
    // which also nulls the guarded pointer, so null is returned if there is no new window.
    QLabel* ensureLabel()
    {
        MainWindow* window = MainWindow::instance();
        if (window != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            delete m_label.data();
            m_window = window;
            if (window) {
                m_label = new ToastLabel(window);
                window->installEventFilter(this);
            }
        }
        return m_label;
    }

    void place()
    {
        if (!m_label || !m_window)
            return;
        // At 160 dpi a 400 by 800 window allows 352 pixels of width; a label that wide and 40 high
        // lands at x 24, y 696.
        const int maxWidth = qMax(dpi(80), m_window->width() - 2 * dpi(24));
        m_label->setMaximumWidth(maxWidth);
        m_label->adjustSize();
        const QSize size = m_label->sizeHint().boundedTo(QSize(maxWidth, m_window->height()));
        const int w = size.width();
        const int h = m_label->heightForWidth(w) > 0 ? m_label->heightForWidth(w) : size.height();
        m_label->setGeometry((m_window->width() - w) / 2, m_window->height() - h - dpi(64), w, h);
    }

    QString m_text;
    QTimer m_timer;
    QPointer<QLabel> m_label;
    QPointer<QWidget> m_window;
};

} // namespace

void Toast::show(const QString& text, Duration duration)
{
    ToastController::instance().show(text, durationMs(duration));
}

void Toast::hide()
{
    ToastController::instance().hide();
}

QString Toast::currentText()
{
    return ToastController::instance().text();
}

bool Toast::isShowing()
{
    return ToastController::instance().remaining() >= 0;
}

int Toast::remainingTime()
{
    return ToastController::instance().remaining();
}

int Toast::durationMs(Duration duration)
{
    return duration == Long ? 3500 : 2000;
}

QLabel* Toast::label()
{
    return ToastController::instance().label();
}

} // namespace platform
