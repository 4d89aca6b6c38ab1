#pragma once

#include <asio.hpp>
#include <chrono>
#include <string>
#include <system_error>
#include <vector>

// The addresses of a network printer's host, found within a time limit. An address written as
// numbers needs no lookup; a name is looked up on a thread of its own, and a lookup that has not
// answered by `limite` is left to finish there unheard, so a slow or absent name server cannot
// hold the caller past its deadline.
namespace kelmora::printing {

std::vector<asio::ip::tcp::endpoint> ResolverComPrazo(const std::string& endereco,
                                                      const std::string& porta,
                                                      std::chrono::steady_clock::time_point limite,
                                                      std::error_code& erro);

}  // namespace kelmora::printing
