#include "templates/catalogue.h"

// Placeholder until this organ's list and rule are written.
namespace hc::templates::catalogue {

const OrganCatalogue& seminalVesicle()
{
    static const OrganCatalogue c{};
    return c;
}

} // namespace hc::templates::catalogue
