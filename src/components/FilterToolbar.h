#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The filter panel of a chart screen, as wide and high as the screen and
// laid over its (blurred) charts: a title and subtitle, the screen's filter
// inputs (`content`, in order, in the vertical `contentGroup`) and its
// buttons (`toolbar`, in order, in the horizontal `toolbarGroup`). Setting
// either list again takes the earlier elements out of the panel (they stay
// its children, hidden).
class FilterToolbar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle NOTIFY subtitleChanged)

public:
    static constexpr const char* className = "co.velmarik.components::FilterToolbar";

    explicit FilterToolbar(QWidget* parent = nullptr);
    ~FilterToolbar() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& subtitle);

    QList<QWidget*> content() const;
    void setContent(const QList<QWidget*>& content);
    QList<QWidget*> toolbar() const;
    void setToolbar(const QList<QWidget*>& toolbar);

    QLabel* titleDisplay() const { return m_titleDisplay; }
    QLabel* subtitleDisplay() const { return m_subtitleDisplay; }
    QWidget* contentGroup() const { return m_contentGroup; }
    QWidget* toolbarGroup() const { return m_toolbarGroup; }
    QWidget* btnGroup() const { return m_btnGroup; }

Q_SIGNALS:
    void titleChanged();
    void subtitleChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void place(QList<QPointer<QWidget>>& current, const QList<QWidget*>& next, QLayout* layout);

    QString m_title;
    QString m_subtitle;
    QLabel* m_titleDisplay;
    QLabel* m_subtitleDisplay;
    QWidget* m_panel;
    QWidget* m_contentGroup;
    QWidget* m_btnGroup;
    QWidget* m_toolbarGroup;
    QVBoxLayout* m_contentLayout;
    QHBoxLayout* m_toolbarLayout;
    QList<QPointer<QWidget>> m_content;
    QList<QPointer<QWidget>> m_toolbar;
};
