#pragma once
// The objects start-up creates once per process ("ClicButton" with the click sound, "ThirdParty"
// for the publisher services) and, until the real car lands, the stand-in player cars.
void registerCoreContent();
