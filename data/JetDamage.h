#pragma once
// The texts of the Jet reader's failures, naming the file.

#include "orvessa/data/Connection.h"

#include <string>

namespace orvessa::data {

[[noreturn]] inline void throwDamaged(const std::string &path, const std::string &detail)
{
    throw Error(Error::Kind::Damaged, "数据库文件“" + path + "”已损坏：" + detail + "。");
}

[[noreturn]] inline void throwNotJet4(const std::string &path)
{
    throw Error(Error::Kind::NotJet4, "文件“" + path + "”不是 Jet 4（Access 2000）数据库。");
}

} // namespace orvessa::data
