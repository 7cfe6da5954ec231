/*
 * Bundles one object as all six service references, with no drawing dialogs, so it must outlive
 * the returned struct.
 */
#include "grid/model/HeadlessGridServices.h"

namespace {

// The program's grid-line colour, "#aaaaaa".
constexpr int32_t GridLineColor = 0xAAAAAA;

} // namespace

GridDesignServices HeadlessGridServices::services(core::ImageServer imageServer) {
    return {*this, *this, *this, *this, *this, *this, nullptr, std::move(imageServer), GridLineColor};
}
