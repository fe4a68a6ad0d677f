/*
 * Counts frames down once armed, then throws, catches and reports a test exception, and starts
 * counting again.
 */
#include "online/CrashlyticsTester.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsService.h"

namespace rw::core {

void CrashlyticsTester::Update() {
    if (!_armed) {
        return;
    }
    if (updatesBeforeException > 0) {
        --updatesBeforeException;
        return;
    }
    // Reset ahead of the throw, so the wait starts over whatever happens while the exception is
    // being reported.
    updatesBeforeException = 60;
    try {
        ThrowExceptionEvery60Updates();
    } catch (const std::exception& e) {
        eng::services::CrashReporter::RecordException(e.what());
        eng::Log::Error(eng::Cat("Exception: ", e.what()));
    }
}

void CrashlyticsTester::ThrowExceptionEvery60Updates() {
    throw std::runtime_error(std::string(ExceptionText));
}

} // namespace rw::core
