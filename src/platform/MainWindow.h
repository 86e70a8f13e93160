#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

class Navigator;
class PopupLayer;

// The application's one window: the navigator (action bar over the screen
// stack) below the top padding, the pop-up layer over it and the toast
// overlay over everything. Pop-ups and toasts find it through instance().
class MainWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding)

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The main window; null when there is none.
    static MainWindow* instance();

    Navigator* navigator() const;
    PopupLayer* popupLayer() const;

    // The application's background colour (it shows through the action bar
    // and every screen that does not paint its own).
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);

    // Space above the navigator, in design units (a status bar's height).
    qreal topPadding() const;
    void setTopPadding(qreal units);

private:
    Navigator* m_navigator;
    PopupLayer* m_popupLayer;
    qreal m_topPadding = 0;
};

} // namespace platform
