#pragma once

// The click pattern that every button shares:
//   1. read the text of each input field of the row, in the order of the operation's arguments;
//   2. call the wrapper operation with these texts and a fresh empty text for every output;
//   3. write every output text into its result field, the empty text included.
// The handler tests nothing and catches nothing: a ConversionError, or anything else the
// operation throws, leaves before step 3, so no field of the row changes (TForm1::onClick shows
// it in the error box).
//
//     clickRow(wrapper_, &DeviceWrapper::Set_VID_PID, inputs(ui->Edit_New_VID, ui->Edit_New_PID),
//              outputs(ui->Edit_VIDPID_Result1, ui->Edit_VIDPID_Result2));
//
// A field group (std::array<QLineEdit*, N>) stands for an operation's std::array<std::string, N>.
//
// The outputs are written in the order of the operation's output parameters, unless the row
// names another order, as positions in `outputs(...)`: here Response2 before Response1,
//
//     clickRow(wrapper_, &DeviceWrapper::DLLStart, inputs(),
//              outputs(ui->EditDLLStartStatus, ui->EditDLLStartNum), writeOrder<1, 0>);

#include <QLineEdit>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

namespace rowclick {

template <class... Fields> struct Inputs
{
    std::tuple<Fields...> fields;
};
template <class... Fields> struct Outputs
{
    std::tuple<Fields...> fields;
};

inline std::string readText(const QLineEdit* field)
{
    return field->text().toStdString();
}

template <std::size_t N> std::array<std::string, N> readText(const std::array<QLineEdit*, N>& fields)
{
    std::array<std::string, N> texts;
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = readText(fields[i]);
    return texts;
}

inline std::string emptyText(const QLineEdit*)
{
    return {};
}
template <std::size_t N> std::array<std::string, N> emptyText(const std::array<QLineEdit*, N>&)
{
    return {};
}

inline void writeText(QLineEdit* field, const std::string& text)
{
    field->setText(QString::fromStdString(text));
}

template <std::size_t N>
void writeText(const std::array<QLineEdit*, N>& fields, const std::array<std::string, N>& texts)
{
    for (std::size_t i = 0; i < N; ++i)
        writeText(fields[i], texts[i]);
}

// The order in which a row writes its outputs, as positions in `outputs(...)`.
template <std::size_t... Positions> struct WriteOrder
{
};

template <std::size_t... Positions> WriteOrder<Positions...> parameterOrder(std::index_sequence<Positions...>)
{
    return {};
}

} // namespace rowclick

template <std::size_t... Positions> inline constexpr rowclick::WriteOrder<Positions...> writeOrder{};

template <class... Fields> rowclick::Inputs<Fields...> inputs(Fields... fields)
{
    return {{fields...}};
}
template <class... Fields> rowclick::Outputs<Fields...> outputs(Fields... fields)
{
    return {{fields...}};
}

template <class Wrapper, class Operation, class... InFields, class... OutFields, std::size_t... Order>
void clickRow(Wrapper& wrapper, Operation operation, const rowclick::Inputs<InFields...>& in,
              const rowclick::Outputs<OutFields...>& out, rowclick::WriteOrder<Order...>)
{
    using namespace rowclick;
    static_assert(sizeof...(Order) == sizeof...(OutFields), "the write order gives a place to every output");
    const auto arguments = std::apply([](const auto&... f) { return std::tuple{readText(f)...}; }, in.fields);
    auto results = std::apply([](const auto&... f) { return std::tuple{emptyText(f)...}; }, out.fields);
    std::apply(
        [&](const auto&... argument) {
            std::apply([&](auto&... result) { std::invoke(operation, wrapper, argument..., result...); }, results);
        },
        arguments);
    (writeText(std::get<Order>(out.fields), std::get<Order>(results)), ...);
}

template <class Wrapper, class Operation, class... InFields, class... OutFields>
void clickRow(Wrapper& wrapper, Operation operation, const rowclick::Inputs<InFields...>& in,
              const rowclick::Outputs<OutFields...>& out)
{
    clickRow(wrapper, operation, in, out, rowclick::parameterOrder(std::index_sequence_for<OutFields...>{}));
}
