/*
 * Builds the About text from the product name, build-time version and publisher address.
 */
#include "app/product.h"

namespace tamsel {

const char* const PUBLISHER_URL = TAMSEL_PUBLISHER_URL;
const char* const PRODUCT_VERSION = TAMSEL_VERSION;

std::string about_text() {
    return std::string(PRODUCT_NAME) + "\n版本 " + PRODUCT_VERSION + "\n" + PUBLISHER_URL;
}

}  // namespace tamsel
