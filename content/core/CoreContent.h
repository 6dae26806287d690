#pragma once
// The objects start-up creates once per process: "ClicButton" with the click sound and
// "ThirdParty" for the publisher services. The player cars are content/cars'.
void registerCoreContent();
