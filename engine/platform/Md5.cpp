/*
 * Computes an MD5 digest through OpenSSL's EVP interface and spells it as lower-case hex, with an
 * empty string standing for failure.
 */
#include "engine/platform/Md5.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>

#include <memory>

namespace sky {

std::string md5Hex(std::string_view bytes) {
    // The unique_ptr frees the context on each way out, including the failure return.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1 || length != 16) {
        LOG_ERROR("md5: the crypto library refused MD5");
        return {};
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out(32, '0');
    // Each byte gives two digits, high half first: 0xd4 in byte 0 puts 'd' at out[0] and '4' at
    // out[1].
    for (unsigned i = 0; i < 16; ++i) {
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 15];
    }
    return out;
}

} // namespace sky
