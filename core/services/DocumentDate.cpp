/*
 * Turns the local clock into a day number with a fraction, so noon adds 0.5.
 */
#include "core/services/DocumentDate.h"

#include <QDateTime>

namespace core {

Date CurrentDate() {
    const QDateTime moment = QDateTime::currentDateTime();
    return Date{double(QDate(1899, 12, 30).daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0};
}

} // namespace core
