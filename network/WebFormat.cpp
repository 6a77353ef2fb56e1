/*
 * Turns a request's record into its parameter text; a null record becomes "{}".
 */
#include "network/WebFormat.h"

#include "framework/base/Crypto.h"
#include "network/ReqParam.h"

void WebFormat::SetParam(const ReqParam* param, bool encrypt) {
    std::string json = param ? param->Dump() : std::string("{}");
    _reqParam = encrypt ? Crypto::AES::Encrypt(json) : json;
}
