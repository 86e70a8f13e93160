/*
 * Fills the class registry with the icon, logo and skin graphic classes, so that code holding only
 * a qualified class name can have the matching widget made. Each table row pairs a class's own
 * className constant with a factory for that same class, which keeps the key and the type
 * together. The catalogues refer to icons by such names as plain strings, so the compiler does not
 * check that a name used there has a row here. The includes above the table serve it alone: a
 * factory needs the full class definition, not just a forward declaration.
 */
#include "icons/IconClasses.h"

#include "assets/odoo_logo_rgb.h"
#include "assets/odoo_logo_white_rgb.h"
#include "assets/mobile/BorderlessNavigationButtonSkin.h"
#include "icons/download164_red.h"
#include "icons/upload119_green.h"
#include "icons/dark/add186.h"
#include "icons/dark/attachment19.h"
#include "icons/dark/camera59.h"
#include "icons/dark/change3.h"
#include "icons/dark/check52.h"
#include "icons/dark/clear5.h"
#include "icons/dark/close47.h"
#include "icons/dark/create3.h"
#include "icons/dark/download162.h"
#include "icons/dark/exit13.h"
#include "icons/dark/expand39.h"
#include "icons/dark/filter20.h"
#include "icons/dark/go10.h"
#include "icons/dark/insert4.h"
#include "icons/dark/left216.h"
#include "icons/dark/locked58.h"
#include "icons/dark/menu55.h"
#include "icons/dark/poll.h"
#include "icons/dark/printer88.h"
#include "icons/dark/quickresponsecode.h"
#include "icons/dark/refresh56.h"
#include "icons/dark/right237.h"
#include "icons/dark/round52.h"
#include "icons/dark/rubbish.h"
#include "icons/dark/save20.h"
#include "icons/dark/search100.h"
#include "icons/dark/settings49.h"
#include "icons/dark/share39.h"
#include "icons/dark/show8.h"
#include "icons/dark/telephone105.h"
#include "icons/dark/test1.h"
#include "icons/dark/underline6.h"
#include "icons/light/account4.h"
#include "icons/light/business143.h"
#include "icons/light/business146.h"
#include "icons/light/clear5.h"
#include "icons/light/commercial23.h"
#include "icons/light/connection21.h"
#include "icons/light/delivery36.h"
#include "icons/light/dollar150.h"
#include "icons/light/go10.h"
#include "icons/light/horizontal25.h"
#include "icons/light/left216.h"
#include "icons/light/locked57.h"
#include "icons/light/save20.h"
#include "icons/light/search100.h"
#include "icons/light/settings49.h"
#include "icons/light/share39.h"
#include "icons/light/shopping174.h"
#include "icons/light/show8.h"
#include "icons/light/speedometer24.h"
#include "icons/light/test1.h"
#include "icons/light/wallet19.h"
#include "platform/ClassRegistry.h"

using platform::factoryOf;

// Hands the whole table to the shared registry in one call. To add an icon, include its header and
// add one row; a class without a row here or in another table cannot be found by its name. The
// same short name may occur in both variants, as clear5 does, so the rows spell out the namespace:
// icons::dark::clear5 and icons::light::clear5 are two separate types with separate pictures. When
// a className changes, strings elsewhere that spell the old name, such as the icon fields of the
// catalogue entries, must change with it.
void registerIconClasses()
{
    // The light right237 and printer88 are registered with the row renderers and
    // the report screen that use them (EngineViewClasses, ReportInfoClasses).
    platform::ClassRegistry::instance().registerTable({
        // dark variant
        {icons::dark::clear5::className, factoryOf<icons::dark::clear5>()},
        {icons::dark::go10::className, factoryOf<icons::dark::go10>()},
        {icons::dark::left216::className, factoryOf<icons::dark::left216>()},
        {icons::dark::printer88::className, factoryOf<icons::dark::printer88>()},
        {icons::dark::right237::className, factoryOf<icons::dark::right237>()},
        {icons::dark::save20::className, factoryOf<icons::dark::save20>()},
        {icons::dark::search100::className, factoryOf<icons::dark::search100>()},
        {icons::dark::settings49::className, factoryOf<icons::dark::settings49>()},
        {icons::dark::share39::className, factoryOf<icons::dark::share39>()},
        {icons::dark::show8::className, factoryOf<icons::dark::show8>()},
        {icons::dark::test1::className, factoryOf<icons::dark::test1>()},
        {icons::dark::add186::className, factoryOf<icons::dark::add186>()},
        {icons::dark::attachment19::className, factoryOf<icons::dark::attachment19>()},
        {icons::dark::camera59::className, factoryOf<icons::dark::camera59>()},
        {icons::dark::change3::className, factoryOf<icons::dark::change3>()},
        {icons::dark::check52::className, factoryOf<icons::dark::check52>()},
        {icons::dark::close47::className, factoryOf<icons::dark::close47>()},
        {icons::dark::create3::className, factoryOf<icons::dark::create3>()},
        {icons::dark::download162::className, factoryOf<icons::dark::download162>()},
        {icons::dark::exit13::className, factoryOf<icons::dark::exit13>()},
        {icons::dark::expand39::className, factoryOf<icons::dark::expand39>()},
        {icons::dark::filter20::className, factoryOf<icons::dark::filter20>()},
        {icons::dark::insert4::className, factoryOf<icons::dark::insert4>()},
        {icons::dark::locked58::className, factoryOf<icons::dark::locked58>()},
        {icons::dark::menu55::className, factoryOf<icons::dark::menu55>()},
        {icons::dark::poll::className, factoryOf<icons::dark::poll>()},
        {icons::dark::refresh56::className, factoryOf<icons::dark::refresh56>()},
        {icons::dark::round52::className, factoryOf<icons::dark::round52>()},
        {icons::dark::rubbish::className, factoryOf<icons::dark::rubbish>()},
        {icons::dark::telephone105::className, factoryOf<icons::dark::telephone105>()},
        {icons::dark::underline6::className, factoryOf<icons::dark::underline6>()},
        {icons::dark::quickresponsecode::className, factoryOf<icons::dark::quickresponsecode>()},
        // light variant and catalogue tiles
        {icons::light::clear5::className, factoryOf<icons::light::clear5>()},
        {icons::light::go10::className, factoryOf<icons::light::go10>()},
        {icons::light::left216::className, factoryOf<icons::light::left216>()},
        {icons::light::save20::className, factoryOf<icons::light::save20>()},
        {icons::light::search100::className, factoryOf<icons::light::search100>()},
        {icons::light::settings49::className, factoryOf<icons::light::settings49>()},
        {icons::light::share39::className, factoryOf<icons::light::share39>()},
        {icons::light::show8::className, factoryOf<icons::light::show8>()},
        {icons::light::test1::className, factoryOf<icons::light::test1>()},
        {icons::light::account4::className, factoryOf<icons::light::account4>()},
        {icons::light::connection21::className, factoryOf<icons::light::connection21>()},
        {icons::light::locked57::className, factoryOf<icons::light::locked57>()},
        {icons::light::business143::className, factoryOf<icons::light::business143>()},
        {icons::light::business146::className, factoryOf<icons::light::business146>()},
        {icons::light::commercial23::className, factoryOf<icons::light::commercial23>()},
        {icons::light::delivery36::className, factoryOf<icons::light::delivery36>()},
        {icons::light::dollar150::className, factoryOf<icons::light::dollar150>()},
        {icons::light::horizontal25::className, factoryOf<icons::light::horizontal25>()},
        {icons::light::shopping174::className, factoryOf<icons::light::shopping174>()},
        {icons::light::speedometer24::className, factoryOf<icons::light::speedometer24>()},
        {icons::light::wallet19::className, factoryOf<icons::light::wallet19>()},
        // stock moves
        {icons::download164_red::className, factoryOf<icons::download164_red>()},
        {icons::upload119_green::className, factoryOf<icons::upload119_green>()},
        // logos
        {assets::odoo_logo_rgb::className, factoryOf<assets::odoo_logo_rgb>()},
        {assets::odoo_logo_white_rgb::className, factoryOf<assets::odoo_logo_white_rgb>()},
        // skin graphics
        {assets::mobile::BorderlessNavigationButtonSkin::className, factoryOf<assets::mobile::BorderlessNavigationButtonSkin>()},
    });
}
