/*
 * Fixes the version text at compile time from the PELLORA_PRODUCT_VERSION macro.
 */
#include "config/product.h"

namespace pellora::product {

const std::string_view kVersion = PELLORA_PRODUCT_VERSION;

}  // namespace pellora::product
