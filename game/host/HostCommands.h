#pragma once

#include <string>

// Message boxes whose title is a host command are acted on instead of shown. Main thread only.
class HostCommands {
public:
    static constexpr const char* kNoticeUrl = "notice_url";
    static constexpr const char* kShowAdMovie = "show_ad_movie";
    static constexpr const char* kLoadInterstitial = "load_interstitial";
    static constexpr const char* kShowInterstitial = "show_interstitial";
    static constexpr const char* kPushNotification = "PushNotification";

    // Makes the engine's message box hand command titles to handle().
    static void install();
    // A message box as the game shows one: commands are acted on, other titles shown as a dialog.
    static void send(const std::string& message, const std::string& title);
    // True when the title is a command (acted on); false for a message to show.
    static bool handle(const std::string& message, const std::string& title);
};
