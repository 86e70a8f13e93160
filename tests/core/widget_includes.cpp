// A core file gone wrong, for the layer check's own test: each include
// below must be reported.
#include <QtWidgets/QLabel>
#include <QPushButton>
#include <QChartView>
#include "components/MobileInputBase.h"
#include "odoo/services/OdooService.h"
