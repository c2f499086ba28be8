#pragma once

// A self-signed certificate for test servers, and whether TLS can be used in this build.

#if defined(__SANITIZE_ADDRESS__)
#define LARKSPAN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LARKSPAN_TEST_ASAN 1
#endif
#endif

namespace larkspan::test {

// The TLS module GIO loads keeps dynamic thread-local storage that the leak checker's
// tracer cannot read: a process of the sanitizer build that used TLS ends in the checker's
// own crash. Tests of TLS skip themselves there.
#if defined(LARKSPAN_TEST_ASAN)
inline constexpr bool kNoTlsInThisBuild = true;
#else
inline constexpr bool kNoTlsInThisBuild = false;
#endif

// A certificate no authority signed, for 127.0.0.1, with its key.
inline constexpr const char* kSelfSignedPem =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBkDCCATagAwIBAgIUFMaN7V+SZPSiwNfxdaAHLF7AUAUwCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwODAxNDQyNFoYDzIxMjYxMTE0\n"
    "MDE0NDI0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAASeLRMu+F6AMUjQv58swY7s/pbdtuV5TQzWqM3aJqufTDnZ42D+WxBL\n"
    "j6qwWu+4qSVPTkAT9aDwqKrqUuvVcSTCo2QwYjAdBgNVHQ4EFgQUBPHJNHn21PFb\n"
    "KF5/NERBk9Ybwv4wHwYDVR0jBBgwFoAUBPHJNHn21PFbKF5/NERBk9Ybwv4wDwYD\n"
    "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC\n"
    "IQDAoIm6pn4D2OS5zuhbUOTW9m/2ZON0eu2vmMOLzyHargIgDbY2Vh12JklfyvH8\n"
    "3n0pPIULIGRQ8kX4GyVZ3N5kNDY=\n"
    "-----END CERTIFICATE-----\n"
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgoJMRreJjmeOpN+cj\n"
    "2+z59+RBjebf6Io/F1EYFKEVqFahRANCAASeLRMu+F6AMUjQv58swY7s/pbdtuV5\n"
    "TQzWqM3aJqufTDnZ42D+WxBLj6qwWu+4qSVPTkAT9aDwqKrqUuvVcSTC\n"
    "-----END PRIVATE KEY-----\n";

}  // namespace larkspan::test
