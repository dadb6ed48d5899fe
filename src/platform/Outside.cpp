#include "platform/Outside.h"

#include "platform/ErrorBox.h"

namespace platform {

Outside realOutside()
{
    return {
        .executeDialog = executeFileDialog,
        .showError = showErrorBox,
        .startDetached = startDetached,
    };
}

}  // namespace platform
