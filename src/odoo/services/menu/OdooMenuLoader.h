#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>
#include <QList>

// The server's menu tree, kept as the root menus (menuAC), every menu depth
// first with each menu before its children (flatMenuAC, which the menu search
// filters) and the root ids. A root menu appears in both lists; the two are
// kept in step (the icon merge updates both).
//
// 6.1 and 7.0: "/web/menu/load"; 8.0: ir.ui.menu.load_menus through call_kw.
class OdooMenuLoader : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QJsonArray menuAC READ menuAC NOTIFY menuACChanged)
    Q_PROPERTY(QJsonArray flatMenuAC READ flatMenuAC NOTIFY flatMenuACChanged)
    Q_PROPERTY(QJsonArray rootMenuIds READ rootMenuIds NOTIFY rootMenuIdsChanged)
    Q_PROPERTY(QJsonArray menuIcons READ menuIcons WRITE setMenuIcons NOTIFY menuIconsChanged)

public:
    using OdooService::OdooService;

    // Reads the menu tree; menuResult when the lists are filled.
    Q_INVOKABLE void getMenu();

    // A new list of the menu's children, in order; empty for a leaf.
    Q_INVOKABLE static QJsonArray openChildren(const QJsonValue& menu);

    QJsonArray menuAC() const { return m_menuAC; }
    QJsonArray flatMenuAC() const { return m_flatMenuAC; }
    QJsonArray rootMenuIds() const { return m_rootMenuIds; }
    QJsonArray menuIcons() const { return m_menuIcons; }
    // Merges web_icon_data and web_icon_hover_data of the icon records into
    // the root menus with the same id, then menuIconUpdated.
    void setMenuIcons(const QJsonArray& icons);

Q_SIGNALS:
    void menuACChanged();
    void flatMenuACChanged();
    void rootMenuIdsChanged();
    void menuIconsChanged();
    // The lists are filled; lastResultObject holds the reply's "result".
    void menuResult();
    void menuIconUpdated();

private:
    void onReply(const QJsonObject& reply);
    void appendSubtree(const QJsonValue& menu);

    QJsonArray m_menuAC;
    QJsonArray m_flatMenuAC;
    QJsonArray m_rootMenuIds;
    QJsonArray m_menuIcons;
    // Where each root of menuAC sits in flatMenuAC.
    QList<qsizetype> m_rootPositions;
};
