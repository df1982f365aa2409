// Values that scripts store by key and that outlast their movie: all movies of one engine share them.
#pragma once

#include <memory>

#include "action/property_table.h"
#include "host/extensions/extern_args.h"

class CFlashEngine;

/// There is one at a time, made and destroyed under the engine lock.
class ASDataProvider {
public:
    static std::unique_ptr<ASDataProvider> NewL() { return std::make_unique<ASDataProvider>(); }
    ASDataProvider();
    ~ASDataProvider();

    static void RegisterExternFunction(CFlashEngine& engine);

private:
    // Each takes the key, a string, as its first argument.
    static _ddActionValue addASData(const ExternArgs& args);
    static _ddActionValue getASData(const ExternArgs& args);
    static _ddActionValue deleteASData(const ExternArgs& args);
    static _ddActionValue isASDataExisted(const ExternArgs& args);

    static inline ASDataProvider* sDataProvider = nullptr;

    HashPtr values_;
};
