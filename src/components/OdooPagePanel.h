#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// One notebook page of a form: a titled panel holding a scroller whose
// content is a column without gaps (group()), full width, its items
// centred. The form builder makes one per page into the form's page
// container and builds the page's fields, buttons and nested notebooks
// into group(); the record form finds its pages among the direct children
// of that container and lists them by title().
//
// It fills its container's width and height and keeps its minimum width at
// the container's width less 20 units. The scroller is as tall as its
// content unless the panel is given less room, where it scrolls.
class OdooPagePanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)

public:
    static constexpr const char* className = "co.velmarik.components::OdooPagePanel";

    explicit OdooPagePanel(QWidget* parent = nullptr);
    ~OdooPagePanel() override;

    // The page's string.
    QString title() const;
    void setTitle(const QString& title);

    QLabel* titleLabel() const { return m_title; }
    QScrollArea* scroller() const { return m_scroller; }
    // The column that receives the page's content.
    QWidget* group() const { return m_group; }
    // Adds a widget to the column: full width when it expands, else centred.
    void addItem(QWidget* item);

    // The container whose width the minimum width follows (the panel's
    // parent when it is put in one).
    void followWidthOf(QWidget* container);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMinimumWidth();

    QLabel* m_title;
    QScrollArea* m_scroller;
    QWidget* m_group;
    QVBoxLayout* m_groupLayout;
    QPointer<QWidget> m_followed;
};
