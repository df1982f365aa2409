#include "host/extensions/data_provider.h"

#include "host/flash_engine.h"

ASDataProvider::ASDataProvider() : values_(dd_newActionHash_size(16)) { sDataProvider = this; }

ASDataProvider::~ASDataProvider() { sDataProvider = nullptr; }

void ASDataProvider::RegisterExternFunction(CFlashEngine& engine) {
    static constexpr TExternFunction2 kRows[] = {
        {externEntry<deleteASData>, "deleteASData", 1},
        {externEntry<addASData>, "addASData", 2},
        {externEntry<getASData>, "getASData", 1},
        {externEntry<addASData>, "updateASData", 2},
        {externEntry<isASDataExisted>, "isASDataExisted", 1},
    };
    engine.RegisterExternFunction(kRows);
}

_ddActionValue ASDataProvider::addASData(const ExternArgs& args) {
    if (args.count() < 2 || !args[0].isString()) return ddFalseValue;
    ddActionHash_setValue(sDataProvider->values_.get(), args[0].asText(), ddActionValue_clone(args[1]));
    return ddTrueValue;
}

_ddActionValue ASDataProvider::getASData(const ExternArgs& args) {
    return args[0].isString() ? ddActionHash_findValue(sDataProvider->values_.get(), args[0].asText()) : ddNullValue;
}

_ddActionValue ASDataProvider::deleteASData(const ExternArgs& args) {
    if (!args[0].isString()) return ddFalseValue;
    ddActionHash_removeValue(sDataProvider->values_.get(), args[0].asText());
    return ddTrueValue;
}

_ddActionValue ASDataProvider::isASDataExisted(const ExternArgs& args) {
    return dd_newActionValue_boolean(!getASData(args).isNullOrUndefined());
}
