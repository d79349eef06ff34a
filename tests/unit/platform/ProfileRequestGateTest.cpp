#include "platform/webengine/ProfileRequestGate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using platform::ProfileRequestGate;
using platform::RequestKind;
using Info = QWebEngineUrlRequestInfo;

namespace {

// Every kind of the engine this test is built with, by its name in the
// engine's header.
std::vector<std::pair<std::string, Info::ResourceType>> engineKinds()
{
    return {
#define KV_ENGINE_KIND(name) {#name, Info::name},
#include "EngineRequestKinds.inc"
#undef KV_ENGINE_KIND
    };
}

} // namespace

TEST(ProfileRequestGate, KnowsEveryKindOfTheEnginesList)
{
    const auto kinds = engineKinds();
    // The list is the engine's: it starts with documents and ends with the
    // unknown kind; an empty or cut list would prove nothing.
    ASSERT_GE(kinds.size(), 20u);
    EXPECT_EQ(kinds.front().first, "ResourceTypeMainFrame");
    EXPECT_EQ(kinds.back().first, "ResourceTypeUnknown");
    for (const auto &[name, type] : kinds)
        EXPECT_TRUE(ProfileRequestGate::knownKindOf(type).has_value()) << name << " is not judged by the gate";
}

TEST(ProfileRequestGate, JudgesEachKindAsWhatItCarries)
{
    const std::vector<std::pair<Info::ResourceType, RequestKind>> cases = {
        {Info::ResourceTypeMainFrame, RequestKind::Document},
        {Info::ResourceTypeSubFrame, RequestKind::Document},
        {Info::ResourceTypeNavigationPreloadMainFrame, RequestKind::Document},
        {Info::ResourceTypeScript, RequestKind::Script},
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        {Info::ResourceTypeJson, RequestKind::Script},
#endif
        {Info::ResourceTypeImage, RequestKind::Image},
        {Info::ResourceTypeObject, RequestKind::Object},
        {Info::ResourceTypePluginResource, RequestKind::Object},
        {Info::ResourceTypeXhr, RequestKind::Fetch},
        {Info::ResourceTypePing, RequestKind::Ping},
        {Info::ResourceTypeWebSocket, RequestKind::WebSocket},
        {Info::ResourceTypeSharedWorker, RequestKind::Worker},
        {Info::ResourceTypeServiceWorker, RequestKind::Worker},
        {Info::ResourceTypeCspReport, RequestKind::Report},
        {Info::ResourceTypeSubResource, RequestKind::Other},
        {Info::ResourceTypeUnknown, RequestKind::Other},
    };
    for (const auto &[type, kind] : cases)
        EXPECT_EQ(ProfileRequestGate::kindOf(type), kind) << "engine kind " << int(type);
}

TEST(ProfileRequestGate, AKindNotOfItsListIsHeldToTheWindowsAddresses)
{
    // Numbers a newer engine could give new kinds: after the last of the
    // list, in the gap before WebSocket, and the one the list skips.
    for (const int number : {18, int(Info::ResourceTypeLast) + 1, 100, 253}) {
        const auto type = static_cast<Info::ResourceType>(number);
        EXPECT_FALSE(ProfileRequestGate::knownKindOf(type).has_value()) << number;
        EXPECT_EQ(ProfileRequestGate::kindOf(type), RequestKind::Other) << number;
        EXPECT_FALSE(platform::isEmbeddedContent(ProfileRequestGate::kindOf(type))) << number;
    }
}
