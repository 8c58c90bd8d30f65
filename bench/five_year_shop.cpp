/*
 * Fills a ledger with the records of a shop over FiveYearShop::kYears years ending on a given day,
 * with counts scaled by an integer factor. ShopWriter::run writes the book, parties and items
 * directly. It then collects recurring-rule, opening-balance and hand-typed entries in a list that
 * is sorted by day before any is written. Bills follow, each with the khata entries its save
 * produces, and then stock moves. Every record goes through put, which files it under the book and
 * stamps it within the opening hours of its day. All draws come from one seeded engine in a fixed
 * order, so moving or adding a draw changes everything generated after it.
 */
#include "five_year_shop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/json.h"
#include "core/money/money.h"
#include "core/store/ledger.h"

namespace vk::bench {
namespace {

// Used as the place of supply for a bill with no party or whose party gave no state; any other
// state makes the bill's inter flag true.
constexpr std::string_view kHomeState = "27";  // the shop is in Maharashtra
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kOpeningHourUtcMs = 3'600'000LL * 3 + 1'800'000;  // 09:00 in Kolkata

// Field names, interned once: interning takes a lock, and the generator writes millions.
struct Keys {
  Key name{"name"}, kind{"kind"}, currency{"currency"}, symbol{"symbol"}, biz{"biz"},
      created{"created"};
  Key owner{"owner"}, phone{"phone"}, email{"email"}, address{"address"}, city{"city"}, pin{"pin"},
      state{"state"}, gstin{"gstin"}, upi{"upi"};
  Key type{"type"}, limit{"limit"}, dueDays{"due_days"};
  Key party{"party"}, amount{"amount"}, date{"date"}, note{"note"}, due{"due"}, mode{"mode"},
      category{"category"}, rule{"rule"}, bill{"bill"};
  Key every{"every"}, next{"next"}, active{"active"};
  Key no{"no"}, lines{"lines"}, inter{"inter"}, paid{"paid"}, notes{"notes"}, pos{"pos"},
      ref{"ref"};
  Key item{"item"}, qty{"qty"}, unit{"unit"}, rate{"rate"}, disc{"disc"}, gst{"gst"}, hsn{"hsn"};
  Key buy{"buy"}, opening{"opening"}, low{"low"}, barcode{"barcode"};
};

// One Keys for the process, built on the first call, so each name is interned once however many
// records are written.
const Keys& keys() {
  static const Keys instance;
  return instance;
}

template <std::size_t N>
using Words = std::array<std::string_view, N>;

constexpr Words<40> kFirstNames = {
    "Ramesh",  "Suresh",  "Anita",  "Sunita",  "Rajesh", "Priya",   "Vijay",   "Kavita",
    "Amit",    "Neha",    "Sanjay", "Pooja",   "Manoj",  "Rekha",   "Deepak",  "Meena",
    "Arjun",   "Lakshmi", "Ganesh", "Savita",  "Mahesh", "Asha",    "Prakash", "Usha",
    "Nitin",   "Jyoti",   "Sachin", "Shobha",  "Anil",   "Geeta",   "Rahul",   "Swati",
    "Kishore", "Nirmala", "Dinesh", "Vandana", "Harish", "Bharati", "Yogesh",  "Lata"};
constexpr Words<30> kLastNames = {"Patil",  "Sharma",  "Deshmukh", "Kulkarni", "Joshi",   "Pawar",
                                  "Shinde", "Jadhav",  "Gupta",    "Mehta",    "Shah",    "Iyer",
                                  "Nair",   "Reddy",   "Khan",     "Sheikh",   "More",    "Gaikwad",
                                  "Chavan", "Bhosale", "Kadam",    "Salunkhe", "Agarwal", "Jain",
                                  "Verma",  "Yadav",   "Singh",    "Naik",     "Kamble",  "Thakur"};
constexpr Words<8> kFirmWords = {"Traders",     "Enterprises", "Distributors", "Agencies",
                                 "Wholesalers", "& Sons",      "Foods",        "Suppliers"};
constexpr Words<8> kCities = {"Pune",  "Mumbai", "Nashik",   "Nagpur",
                              "Thane", "Satara", "Kolhapur", "Aurangabad"};
// Drawn for a fifth of the parties that get a gstin; the rest use the home state.
constexpr Words<6> kOtherStates = {"29", "24", "33", "07", "09", "36"};

constexpr Words<30> kBrands = {"Tata",         "Aashirvaad", "Fortune",  "Amul",     "Britannia",
                               "Parle",        "Haldiram",   "MDH",      "Everest",  "Saffola",
                               "Dabur",        "Patanjali",  "Nestle",   "Surf",     "Vim",
                               "Colgate",      "Lifebuoy",   "Dettol",   "Maggi",    "Kissan",
                               "Mother Dairy", "Gowardhan",  "Rajdhani", "Catch",    "Brooke Bond",
                               "Red Label",    "Bru",        "Horlicks", "Sunfeast", "Lijjat"};
constexpr Words<50> kProducts = {"Salt",          "Atta",
                                 "Sunflower Oil", "Ghee",
                                 "Biscuits",      "Namkeen",
                                 "Garam Masala",  "Turmeric",
                                 "Rice",          "Toor Dal",
                                 "Moong Dal",     "Chana Dal",
                                 "Sugar",         "Tea",
                                 "Coffee",        "Detergent",
                                 "Dishwash Bar",  "Toothpaste",
                                 "Soap",          "Handwash",
                                 "Noodles",       "Tomato Ketchup",
                                 "Butter",        "Paneer",
                                 "Curd",          "Milk Powder",
                                 "Besan",         "Poha",
                                 "Rava",          "Jaggery",
                                 "Mustard Oil",   "Groundnut Oil",
                                 "Chilli Powder", "Coriander Powder",
                                 "Jeera",         "Papad",
                                 "Pickle",        "Jam",
                                 "Cornflakes",    "Oats",
                                 "Honey",         "Vermicelli",
                                 "Basmati Rice",  "Kabuli Chana",
                                 "Rajma",         "Soya Chunks",
                                 "Cashew",        "Almonds",
                                 "Raisins",       "Agarbatti"};
constexpr Words<7> kSizes = {"100 g", "200 g", "500 g", "1 kg", "5 kg", "1 L", "Pack of 4"};
// Picked in writeItems with weights 10, 40, 15, 30 and 5, not uniformly.
constexpr Words<5> kGstRates = {"0", "5", "12", "18", "28"};

constexpr Words<12> kGaveNotes = {"Monthly ration",    "Rice 25 kg",        "Oil tin 15 L",
                                  "Groceries",         "Sugar 10 kg, tea",  "Festival order",
                                  "Dal and atta",      "Biscuits, namkeen", "Wedding order",
                                  "Cleaning supplies", "Goods as per list", "Old dues"};
constexpr Words<6> kGotNotes = {"Payment",       "Part payment",   "UPI received",
                                "Cash received", "Cheque cleared", "Advance"};
constexpr Words<8> kCashCategories = {"Sales",       "Purchase",  "Rent",         "Salary",
                                      "Electricity", "Transport", "Tea & snacks", "Other"};
constexpr Words<6> kModes = {"cash", "upi", "bank", "card", "cheque", "other"};
// Weights for kModes by position, out of 100: the first mode 45 times in 100, the second 38, the
// rest 8, 4, 4 and 1.
constexpr std::array<double, 6> kModeWeights = {45, 38, 8, 4, 4, 1};
constexpr Words<8> kRuleNotes = {"Milk account",        "Shop rent",      "Tuition fees",
                                 "Newspaper",           "Tiffin service", "Water cans",
                                 "Society maintenance", "Monthly ration"};
// An outgoing stock move draws its note from here, so one in five of them gets an empty note.
constexpr Words<5> kStockNotes = {"Stock received", "Damaged", "Expired", "Stock count correction",
                                  ""};
// The empty first note leaves a quarter of bills without notes.
constexpr Words<4> kBillNotes = {"", "Thank you for your business!",
                                 "Goods once sold will not be taken back.", "Delivered at home"};

struct PartyInfo {
  std::string uid;
  bool supplier = false;
  // 0 when the party has no due days; credit sales then fall back to 15 days.
  int dueDays = 0;
  std::string state;  // "" when the party gave none
  // The day the party record is stamped with and its opening balance is dated.
  Date since;
};

struct ItemInfo {
  std::string uid;
  std::string name;
  // Points into constant word lists, so it stays valid for the whole run.
  std::string_view unit;
  std::int64_t rateMinor = 0;
  std::int64_t buyMinor = 0;
  std::string_view gst;
  std::string hsn;
};

// An entry waiting for its place in date order.
struct PlannedEntry {
  Date day;
  Object data;
};

// Rupees as a user types them: whole rupees without decimals, else with paise.
std::string typedRupees(std::int64_t minor) {
  // For example, 12,000 paise gives "120", while 11,837 is passed to minorToStr.
  return minor % 100 == 0 ? std::to_string(minor / 100) : minorToStr(minor);
}

class ShopWriter {
 public:
  // first_ lies 365 × kYears days before lastDay, counting no leap days, and the engine restarts
  // from the fixed seed on each construction.
  ShopWriter(Ledger& ledger, Date lastDay, int scale)
      : ledger_(ledger),
        rng_(FiveYearShop::kSeed),
        first_(lastDay.plusDays(-365 * FiveYearShop::kYears)),
        last_(lastDay),
        scale_(scale) {}

  // The order matters: put needs the book's uid, and rules, hand entries and bills pick from the
  // parties and items written before them. Planned entries are all written before any bill.
  GeneratedShop run() {
    writeBook();
    writeParties();
    writeItems();
    planRules();
    planOpeningBalances();
    planHandEntries();
    writePlannedEntries();
    writeBills();
    writeStockMoves();
    // Called once, after all the direct _put writes.
    ledger_._changed();
    ledger_.selectBook(shop_.bookUid);
    return shop_;
  }

 private:
  // --- Dice -------------------------------------------------------------------------------
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <std::size_t N>
  std::string_view pick(const Words<N>& words) {
    return words[std::size_t(between(0, int(N) - 1))];
  }
  std::string digits(int n) {
    std::string out(std::size_t(n), '0');
    for (char& c : out) c = char('0' + between(0, 9));
    return out;
  }
  std::string_view mode() {
    std::discrete_distribution<int> d(kModeWeights.begin(), kModeWeights.end());
    return kModes[std::size_t(d(rng_))];
  }
  // A day of the five years; a growing shop writes more in later years (density rising 1:3).
  Date businessDay() {
    // Rejection sampling: a day d days after first_ is kept with probability (1 + 2d/span)/3. That
    // is 1/3 on the first day, 2/3 halfway and 1 on the last day, otherwise the draw is repeated.
    const int span = last_.days - first_.days;
    for (;;) {
      const int d = between(0, span);
      if (chance((1.0 + 2.0 * d / span) / 3.0)) return first_.plusDays(d);
    }
  }
  // Inclusive of both days, and needs from not later than to.
  Date dayBetween(Date from, Date to) { return from.plusDays(between(0, to.days - from.days)); }
  // An amount in paise drawn around a typical value, spread as such amounts are (log-normal).
  std::int64_t amountAround(double rupees, double spread, bool wholeRupees) {
    // The draw has median rupees. For amountAround(120, 0.9, true), a draw of 118.37 rupees
    // returns 11,800 paise, or 11,837 with wholeRupees false. A draw of 4 rupees is clamped to 10,
    // giving 1,000 paise.
    const double r = std::exp(std::normal_distribution<double>(std::log(rupees), spread)(rng_));
    const double clamped = std::clamp(r, 10.0, 500'000.0);
    if (wholeRupees) return std::int64_t(std::llround(clamped)) * 100;
    return std::int64_t(std::llround(clamped * 100));
  }
  // Milliseconds during the opening hours of that day, so records look as old as their dates.
  std::int64_t stamp(Date day) {
    // Between 0 and 12 hours, inclusive, after kOpeningHourUtcMs on that day.
    return day.days * kDayMs + kOpeningHourUtcMs + between(0, 12 * 3'600'000);
  }

  // Files the record under the book and overwrites its ts with a stamp from its day, so bookUid
  // must be set before the first call.
  Rec& put(std::string_view kind, Object data, Date day) {
    Rec& rec = ledger_._put(kind, shop_.bookUid, std::move(data));
    rec.ts = stamp(day);
    return rec;
  }

  // --- Book and parties -------------------------------------------------------------------
  void writeBook() {
    const Keys& k = keys();
    Object biz;
    biz.append(k.owner, "Vikas Deshmukh");
    biz.append(k.phone, "9822012345");
    biz.append(k.email, "shreeganesh.stores@example.in");
    biz.append(k.address, "Shop 4, Laxmi Complex\nPaud Road, Kothrud");
    biz.append(k.city, "Pune");
    biz.append(k.pin, "411038");
    biz.append(k.state, std::string(kHomeState));
    biz.append(k.gstin, "27AAPFD1234K1Z5");
    biz.append(k.upi, "shreeganesh@okaxis");
    Object data;
    data.append(k.name, "Shree Ganesh General Stores");
    data.append(k.kind, "business");
    data.append(k.currency, "INR");
    data.append(k.symbol, "\u20b9");
    data.append(k.biz, std::move(biz));
    data.append(k.created, ymd(first_));
    // The book is filed under an empty book id and stamped on the first day; its uid is what every
    // later put uses.
    Rec& book = ledger_._put("book", "", std::move(data));
    book.ts = stamp(first_);
    shop_.bookUid = book.uid;
  }

  std::string gstinFor(std::string_view state) {
    std::string g(state);
    // The result is the state, five letters, four digits, a letter, a digit from 1 to 9, 'Z' and a
    // letter: 15 characters for a two-character state.
    for (int i = 0; i < 5; ++i) g += char('A' + between(0, 25));
    g += digits(4);
    g += char('A' + between(0, 25));
    g += char('1' + between(0, 8));
    g += 'Z';
    g += char('A' + between(0, 25));
    return g;
  }

  void writeParties() {
    const Keys& k = keys();
    // Parties join only within the first four years, so every party has at least a year of records
    // after its since day.
    const Date partiesUntil = first_.plusDays(365 * 4);
    for (int i = 0; i < FiveYearShop::kParties * scale_; ++i) {
      PartyInfo info;
      // Suppliers are spread through the list rather than bunched at its start.
      constexpr int kEvery = FiveYearShop::kParties / FiveYearShop::kSuppliers;
      // Every kEvery-th party from index 0 is a supplier, capped at kSuppliers × scale of them.
      info.supplier = i % kEvery == 0 && i / kEvery < FiveYearShop::kSuppliers * scale_;
      info.since = dayBetween(first_, partiesUntil);
      Object data;
      std::string name = std::string(pick(kFirstNames)) + " " + std::string(pick(kLastNames));
      if (info.supplier) name = std::string(pick(kLastNames)) + " " + std::string(pick(kFirmWords));
      data.append(k.name, std::move(name));
      // Nine in ten get ten digits starting with 6 to 9; the rest get an empty phone.
      data.append(k.phone, chance(0.9) ? std::to_string(between(6, 9)) + digits(9) : "");
      data.append(k.type, info.supplier ? "supplier" : "customer");
      if (!info.supplier && chance(0.3))
        data.append(k.limit, std::to_string(between(1, 20) * 1000));
      if (chance(0.4)) {
        info.dueDays = std::array{7, 15, 30, 45}[std::size_t(between(0, 3))];
        data.append(k.dueDays, std::to_string(info.dueDays));
      }
      if (chance(0.25)) {
        data.append(k.address, std::to_string(between(1, 300)) + ", " +
                                   std::string(pick(kLastNames)) + " Nagar");
        data.append(k.city, pick(kCities));
      }
      // 85% of suppliers and 12% of customers get a gstin and state; the others leave
      // PartyInfo::state empty.
      if (chance(info.supplier ? 0.85 : 0.12)) {
        info.state = chance(0.8) ? std::string(kHomeState) : std::string(pick(kOtherStates));
        data.append(k.gstin, gstinFor(info.state));
        data.append(k.state, info.state);
      }
      info.uid = put("party", std::move(data), info.since).uid;
      parties_.push_back(std::move(info));
    }
    // A few regulars account for much of the khata, as in any shop.
    std::vector<double> customerWeights, supplierWeights;
    for (std::size_t i = 0; i < parties_.size(); ++i) {
      // The weight depends on the party's index: 1 at index 0, about 0.57 at 1, about 0.026 at 96,
      // and back to 1 at 97. Each block of 97 parties therefore starts with heavy regulars.
      const double weight = 1.0 / std::pow(double(i % 97 + 1), 0.8);
      (parties_[i].supplier ? suppliers_ : customers_).push_back(i);
      (parties_[i].supplier ? supplierWeights : customerWeights).push_back(weight);
    }
    // The pickers return positions in customers_ or suppliers_, which map to indexes in parties_.
    customerPick_ =
        std::discrete_distribution<std::size_t>(customerWeights.begin(), customerWeights.end());
    supplierPick_ =
        std::discrete_distribution<std::size_t>(supplierWeights.begin(), supplierWeights.end());
    shop_.parties = int(parties_.size());
  }

  // References into parties_ remain valid because parties_ is not grown after writeParties.
  const PartyInfo& customer() { return parties_[customers_[customerPick_(rng_)]]; }
  const PartyInfo& supplier() { return parties_[suppliers_[supplierPick_(rng_)]]; }

  // --- Items ------------------------------------------------------------------------------
  void writeItems() {
    const Keys& k = keys();
    // Packed goods go by the piece or pack; a quarter is sold loose, by weight or volume.
    static constexpr Words<5> kPackUnits = {"pcs", "pack", "box", "dozen", "bag"};
    static constexpr std::array<double, 5> kPackWeights = {70, 12, 8, 5, 5};
    std::discrete_distribution<int> packUnit(kPackWeights.begin(), kPackWeights.end());
    std::vector<double> popularity;
    for (int i = 0; i < FiveYearShop::kItems * scale_; ++i) {
      ItemInfo info;
      // Item i pairs kBrands[i mod 30] with kProducts[i / 30 mod 50]. Item 31, for example, gets
      // the second brand and second product, and the pairs repeat after 1,500 items.
      const std::string_view product =
          kProducts[std::size_t(i) / kBrands.size() % kProducts.size()];
      info.name =
          std::string(kBrands[std::size_t(i) % kBrands.size()]) + " " + std::string(product);
      if (chance(0.25)) {
        // Loose goods get no size in their name: litres for products ending in "Oil", kilograms
        // otherwise.
        info.unit = product.ends_with("Oil") ? "l" : "kg";
      } else {
        info.name += " " + std::string(pick(kSizes));
        info.unit = kPackUnits[std::size_t(packUnit(rng_))];
      }
      info.rateMinor = amountAround(120, 0.9, chance(0.7));
      // Integer arithmetic truncates: a rate of 11,800 paise with a draw of 85 gives a buying
      // price of 10,030.
      info.buyMinor = info.rateMinor * between(78, 92) / 100;
      info.gst = kGstRates[std::size_t(std::discrete_distribution<int>({10, 40, 15, 30, 5})(rng_))];
      // A number from 1001 to 9619, followed in half the items by four more digits, so hsn is 4 or
      // 8 digits long.
      info.hsn = std::to_string(between(1001, 9619)) + (chance(0.5) ? digits(4) : "");
      Object data;
      data.append(k.name, info.name);
      data.append(k.rate, typedRupees(info.rateMinor));
      data.append(k.buy, typedRupees(info.buyMinor));
      data.append(k.unit, info.unit);
      // The rate goes through stod and formatDouble, so the stored gst is the formatted number
      // rather than the word itself.
      data.append(k.gst, formatDouble(std::stod(std::string(info.gst))));
      data.append(k.hsn, info.hsn);
      data.append(k.opening, std::to_string(between(0, 200)));
      data.append(k.low, chance(0.6) ? std::to_string(between(1, 20)) : "");
      data.append(k.barcode, chance(0.8) ? "890" + digits(10) : "");
      // Items are stamped on a uniform day of the whole span, not a businessDay.
      info.uid = put("item", std::move(data), dayBetween(first_, last_)).uid;
      items_.push_back(std::move(info));
      // Same scheme as the parties, cycling every 211 items: index 0 weighs 1 and index 210 about
      // 0.024.
      popularity.push_back(1.0 / std::pow(double(i % 211 + 1), 0.7));
    }
    itemPick_ = std::discrete_distribution<std::size_t>(popularity.begin(), popularity.end());
    shop_.items = int(items_.size());
  }

  // --- Entries ----------------------------------------------------------------------------
  Object entryData(const PartyInfo* party, std::string_view type, std::int64_t minor, Date day) {
    const Keys& k = keys();
    Object data;
    // Room for the four fields here plus the note, due and mode that callers may append.
    data.reserve(7);
    if (party) data.append(k.party, party->uid);
    data.append(k.type, type);
    data.append(k.amount, minorToStr(minor));
    data.append(k.date, ymd(day));
    return data;
  }

  void planRules() {
    const Keys& k = keys();
    for (int i = 0; i < FiveYearShop::kRules * scale_; ++i) {
      const PartyInfo& party = customer();
      // Every fourth rule, from i = 3, is weekly, and every seventh, from i = 6, is paused.
      const bool weekly = i % 4 == 3;
      const bool paused = i % 7 == 6;
      Date start = dayBetween(first_.plusDays(30), last_.plusDays(-400));
      // Monthly rules start on a day from 1 to 28 of the drawn month, so nextMonth never has to
      // shorten the day.
      if (!weekly) start = Date::fromCivil(start.year(), start.month(), unsigned(between(1, 28)));
      // A paused rule stops at least 120 days after its start; that is always possible because the
      // start is at least 400 days before the last day.
      const Date stop = paused ? dayBetween(start.plusDays(120), last_) : last_;
      const std::int64_t minor = amountAround(weekly ? 300 : 1500, 0.6, true);
      const std::string_view note = kRuleNotes[std::size_t(i) % kRuleNotes.size()];

      // Every occurrence up to stop becomes an entry. The loop leaves next on the first occurrence
      // after stop, which is stored as the rule's next.
      Date next = start;
      std::vector<Date> written;
      while (next <= stop) {
        written.push_back(next);
        next = weekly ? next.plusDays(7) : nextMonth(next);
      }
      Object data;
      data.append(k.party, party.uid);
      data.append(k.type, "gave");
      data.append(k.amount, minorToStr(minor));
      data.append(k.every, weekly ? "week" : "month");
      data.append(k.next, ymd(next));
      data.append(k.note, note);
      data.append(k.active, !paused);
      // The rule record is stamped with its stop day, and each of its entries refers to its uid.
      const std::string ruleUid = put("recurring", std::move(data), stop).uid;
      for (Date day : written) {
        Object entry = entryData(&party, "gave", minor, day);
        entry.append(k.note, note);
        entry.append(k.rule, ruleUid);
        planned_.push_back({day, std::move(entry)});
      }
    }
    shop_.rules = FiveYearShop::kRules * scale_;
  }

  static Date nextMonth(Date d) {
    // The day is capped at 28: day 15 of month 12 goes to day 15 of month 1 of the next year, and
    // day 31 of any month becomes day 28 of the next.
    const int year = d.month() == 12 ? d.year() + 1 : d.year();
    const unsigned month = d.month() == 12 ? 1 : d.month() + 1;
    return Date::fromCivil(year, month, std::min(d.day(), 28u));
  }

  void planOpeningBalances() {
    const Keys& k = keys();
    for (const PartyInfo& party : parties_) {
      if (!chance(0.3)) continue;
      // An opening balance is "gave" for 85% of customers and 20% of suppliers; the rest are
      // "got".
      const bool owed = party.supplier ? chance(0.2) : chance(0.85);
      Object data =
          entryData(&party, owed ? "gave" : "got", amountAround(2500, 1.0, true), party.since);
      data.append(k.note, "Opening balance");
      planned_.push_back({party.since, std::move(data)});
    }
  }

  void planHandEntries() {
    const Keys& k = keys();
    // Rule and opening-balance entries already in planned_ count toward kEntries × scale, so hand
    // entries only fill the remainder, and none are added if the list is already full.
    while (int(planned_.size()) < FiveYearShop::kEntries * scale_) {
      const Date day = businessDay();
      if (chance(0.12)) {
        planned_.push_back({day, cashEntry(day)});
        continue;
      }
      const PartyInfo& party = chance(0.15) ? supplier() : customer();
      // Customers take goods on credit and pay later; suppliers the other way round.
      const bool credit = chance(0.6);
      // Customer on credit gives "gave" and customer otherwise gives "got"; supplier on credit
      // gives "got" and supplier otherwise gives "gave".
      const std::string_view type = (credit != party.supplier) ? "gave" : "got";
      // True for a customer's "got" and a supplier's "gave": money changing hands rather than
      // goods. Payments draw around 1,500 rupees, goods around 1,200.
      const bool payment = (type == "got") != party.supplier;
      Object data = entryData(
          &party, type,
          payment ? amountAround(1500, 0.9, chance(0.9)) : amountAround(1200, 1.0, chance(0.6)),
          day);
      if (!payment && chance(0.55)) data.append(k.note, pick(kGaveNotes));
      if (payment && chance(0.3)) data.append(k.note, pick(kGotNotes));
      // Only goods given to customers can carry a due date, set 7, 15 or 30 days out.
      if (type == "gave" && !party.supplier && chance(0.15))
        data.append(k.due, ymd(day.plusDays(std::array{7, 15, 30}[std::size_t(between(0, 2))])));
      if (payment && chance(0.85)) data.append(k.mode, mode());
      planned_.push_back({day, std::move(data)});
    }
  }

  Object cashEntry(Date day) {
    const Keys& k = keys();
    const bool in = chance(0.55);
    // Cash entries have no party, so entryData leaves the party field out. Money in draws around
    // 3,000 rupees, money out around 800.
    Object data = entryData(nullptr, in ? "in" : "out",
                            in ? amountAround(3000, 0.8, true) : amountAround(800, 1.1, true), day);
    if (chance(0.4)) data.append(k.note, in ? "Counter sales" : "Shop expenses");
    if (chance(0.7)) data.append(k.mode, mode());
    data.append(k.category, in ? "Sales" : pick(kCashCategories));
    return data;
  }

  void writePlannedEntries() {
    // The sort is stable, so entries of the same day keep their planned order: rules first, then
    // opening balances, then hand entries.
    std::stable_sort(planned_.begin(), planned_.end(),
                     [](const PlannedEntry& a, const PlannedEntry& b) { return a.day < b.day; });
    for (PlannedEntry& entry : planned_) put("entry", std::move(entry.data), entry.day);
    shop_.entries = int(planned_.size());
    // The memory is released because the list can hold kEntries × scale objects, and it is not
    // needed after this point.
    planned_.clear();
    planned_.shrink_to_fit();
  }

  // --- Bills ------------------------------------------------------------------------------
  struct BillKind {
    std::string_view type;
    std::string_view prefix;
    int count = 0;
  };

  void writeBills() {
    // Days are sorted so each kind's bill numbers rise with the date.
    std::vector<Date> days(std::size_t(FiveYearShop::kBills * scale_));
    for (Date& day : days) day = businessDay();
    std::sort(days.begin(), days.end());
    // Weights select kinds_ by position: sale 86, purchase 11, credit note 3 in 100.
    std::discrete_distribution<int> kindPick({86, 11, 3});
    for (Date day : days) writeBill(kinds_[std::size_t(kindPick(rng_))], day);
    shop_.bills = int(days.size());
  }

  // For example, "INV-" and 7 give "INV-0007"; numbers above 9999 simply use more digits.
  static std::string billNo(std::string_view prefix, int n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", n);
    return std::string(prefix) + digits;
  }

  // A quantity as typed: loose goods by the half kilo or litre, the rest by the piece.
  std::string quantity(std::string_view unit) {
    if (unit == "kg" || unit == "l") return std::array{"0.5", "1", "1.5", "2", "5"}[between(0, 4)];
    return std::to_string(chance(0.7) ? between(1, 3) : between(4, 24));
  }

  // One line of the bill; adds its taxed amount in paise to the total.
  Object billLine(const ItemInfo& item, bool buying, std::int64_t& totalMinor) {
    const Keys& k = keys();
    const std::string qty = quantity(item.unit);
    const std::int64_t rateMinor = buying ? item.buyMinor : item.rateMinor;
    // 85% of lines get no discount; the rest get 2, 5 or 10.
    const int disc = chance(0.85) ? 0 : std::array{2, 5, 10}[std::size_t(between(0, 2))];
    // For example, qty "2", a rate of 11,800 paise, disc 5 and gst "18" give a taxable 22,420. The
    // line then adds 26,456 to the total (26,455.6 rounded).
    const double taxable = std::stod(qty) * double(rateMinor) * (100 - disc) / 100.0;
    totalMinor += std::llround(taxable * (1.0 + std::stod(std::string(item.gst)) / 100.0));
    Object line;
    line.reserve(8);
    line.append(k.item, item.uid);
    line.append(k.name, item.name);
    line.append(k.qty, qty);
    line.append(k.unit, item.unit);
    line.append(k.rate, typedRupees(rateMinor));
    line.append(k.disc, disc ? std::to_string(disc) : "");
    line.append(k.gst, item.gst);
    line.append(k.hsn, item.hsn);
    return line;
  }

  // With full 0.4 and part 0.25, 40% of rolls pay everything and 25% pay part. A part payment is
  // between 2 and 8 tenths of the total, in whole hundreds of rupees: 123,400 paise with a draw of
  // 5 gives 12 × 5 × 1,000 = 60,000. Totals under 10,000 paise give 0.
  std::int64_t paidPart(std::int64_t totalMinor, double full, double part) {
    const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (roll < full) return totalMinor;
    if (roll < full + part) return totalMinor / 10'000 * between(2, 8) * 1'000;
    return 0;
  }

  void writeBill(BillKind& kind, Date day) {
    const Keys& k = keys();
    const bool sale = kind.type == "sale";
    const bool purchase = kind.type == "purchase";
    const PartyInfo* party = nullptr;
    // Sales have a customer 70% of the time, purchases a supplier 85%, and credit notes a customer
    // 90%; the rest are walk-in bills.
    if (sale && chance(0.7)) party = &customer();
    if (purchase && chance(0.85)) party = &supplier();
    if (!sale && !purchase && chance(0.9)) party = &customer();

    std::int64_t totalMinor = 0;
    Array lines;
    lines.reserve(FiveYearShop::kLinesPerBill);
    for (int i = 0; i < FiveYearShop::kLinesPerBill; ++i)
      lines.emplace_back(billLine(items_[itemPick_(rng_)], purchase, totalMinor));
    // Half a rupee rounds up: 26,456 paise becomes 26,500, and 26,449 becomes 26,400.
    totalMinor = (totalMinor + 50) / 100 * 100;  // bills are rounded to the rupee

    std::int64_t paidMinor = totalMinor;
    // Walk-in sales and purchases are always paid in full; credit notes, with or without a party,
    // pay in full or not at all.
    if (party && sale) paidMinor = paidPart(totalMinor, 0.4, 0.25);
    if (party && purchase) paidMinor = paidPart(totalMinor, 0.3, 0.2);
    if (!sale && !purchase) paidMinor = paidPart(totalMinor, 0.4, 0.0);
    // The count is incremented first, so each kind's numbers start at 1. mode() is drawn for every
    // bill, even one with nothing paid.
    BillFacts bill{
        kind.type, party, billNo(kind.prefix, ++kind.count), day, 0, totalMinor, paidMinor, mode(),
        "",        ""};
    // The due day is set only on credit sales to a party, using the party's due days or 15.
    if (party && sale && paidMinor < totalMinor)
      bill.due = ymd(day.plusDays(party->dueDays ? party->dueDays : 15));
    // The bill's party state if it gave one, otherwise the home state.
    const std::string pos = party && !party->state.empty() ? party->state : std::string(kHomeState);
    // A credit note is against an earlier invoice.
    const int sales = kinds_[0].count;
    const std::string ref =
        !sale && !purchase && sales > 0 ? billNo("INV-", between(1, sales)) : "";

    Object data;
    data.reserve(12);
    data.append(k.type, kind.type);
    data.append(k.no, bill.no);
    data.append(k.date, ymd(day));
    // A bill with no due day stores a null value rather than an empty string.
    data.append(k.due, bill.due.empty() ? Value() : Value(bill.due));
    data.append(k.party, party ? party->uid : "");
    data.append(k.lines, std::move(lines));
    data.append(k.inter, pos != kHomeState);
    // An unpaid bill stores an empty paid field rather than "0".
    data.append(k.paid, paidMinor ? typedRupees(paidMinor) : "");
    data.append(k.mode, bill.payMode);
    data.append(k.notes, pick(kBillNotes));
    data.append(k.pos, pos);
    data.append(k.ref, ref);
    const Rec& rec = put("bill", std::move(data), day);
    bill.uid = rec.uid;
    // The bill's uid and its stamp are copied after the put, so its entries can point to it and
    // share its time.
    bill.ts = rec.ts;
    writeBillEntries(bill);
  }

  // What the entries of a bill are made from.
  struct BillFacts {
    std::string_view type;
    const PartyInfo* party;
    std::string no;
    Date day;
    // 0 until the bill record is put; writeBillEntry then copies it to each entry.
    std::int64_t ts;
    std::int64_t totalMinor;
    std::int64_t paidMinor;
    std::string_view payMode;
    std::string due;  // "" for none
    std::string uid;
  };

  // The entries that saving the bill writes into the khata, stamped as the same save.
  void writeBillEntries(const BillFacts& bill) {
    const bool sale = bill.type == "sale";
    const bool purchase = bill.type == "purchase";
    // This label goes with the total; the second entry carries the payment.
    const std::string_view first = sale ? "Invoice" : purchase ? "Purchase bill" : "Credit note";
    if (!bill.party) {
      // With no party there is one cashbook entry. It is the total for sales and purchases, the
      // amount paid for a credit note that paid something, and the total for one that paid
      // nothing.
      const bool refund = !sale && !purchase && bill.paidMinor >= 1;
      writeBillEntry(bill, sale ? "in" : "out", refund ? bill.paidMinor : bill.totalMinor, first,
                     true, false);
      return;
    }
    // A sale to a party writes "gave" for the total, with its due day, and "got" for the amount
    // paid, with its mode. Purchases and credit notes write the reverse types.
    const std::string_view second = sale || purchase ? "Paid against" : "Refund against";
    writeBillEntry(bill, sale ? "gave" : "got", bill.totalMinor, first, false, true);
    writeBillEntry(bill, sale ? "got" : "gave", bill.paidMinor, second, true, false);
  }

  void writeBillEntry(const BillFacts& bill, std::string_view type, std::int64_t minor,
                      std::string_view label, bool withMode, bool withDue) {
    // An unpaid bill's payment entry is skipped here, so such a bill writes one entry.
    if (minor <= 0) return;
    const Keys& k = keys();
    Object data = entryData(bill.party, type, minor, bill.day);
    data.append(k.note, std::string(label) + " " + bill.no);
    if (withMode && !bill.payMode.empty()) data.append(k.mode, bill.payMode);
    if (withDue && !bill.due.empty()) data.append(k.due, bill.due);
    data.append(k.bill, bill.uid);
    // Only cashbook entries get a category: "Sales" for money in, "Purchase" for money out.
    if (!bill.party) data.append(k.category, type == "in" ? "Sales" : "Purchase");
    // The entry's ts is overwritten with the bill's, so the bill and its entries carry the same
    // time, like a single save.
    put("entry", std::move(data), bill.day).ts = bill.ts;
    ++shop_.billEntries;
  }

  // --- Stock ------------------------------------------------------------------------------
  void writeStockMoves() {
    const Keys& k = keys();
    std::vector<Date> days(std::size_t(FiveYearShop::kStockMoves * scale_));
    for (Date& day : days) day = businessDay();
    std::sort(days.begin(), days.end());
    for (Date day : days) {
      const bool in = chance(0.7);
      // Incoming moves are whole counts from 5 to 100; outgoing moves go from -0.5 to -10 in steps
      // of a half.
      const double qty = in ? double(between(5, 100)) : -double(between(1, 20)) / 2.0;
      Object data;
      // Stock moves pick items uniformly, not by popularity.
      data.append(k.item, items_[std::size_t(between(0, int(items_.size()) - 1))].uid);
      data.append(k.qty, formatDouble(qty));
      data.append(k.note, in ? "Stock received" : pick(kStockNotes));
      data.append(k.date, ymd(day));
      put("stock", std::move(data), day);
    }
    shop_.stockMoves = int(days.size());
  }

  Ledger& ledger_;
  // The single engine behind every draw, seeded with FiveYearShop::kSeed.
  std::mt19937_64 rng_;
  const Date first_;
  const Date last_;
  const int scale_;
  // Collects the book uid and the counts that run returns.
  GeneratedShop shop_;
  std::vector<PartyInfo> parties_;
  std::vector<std::size_t> customers_, suppliers_;
  // Built in writeParties; customer() and supplier() must not be called before it runs.
  std::discrete_distribution<std::size_t> customerPick_, supplierPick_;
  std::vector<ItemInfo> items_;
  std::discrete_distribution<std::size_t> itemPick_;
  // Holds rule, opening-balance and hand entries until writePlannedEntries sorts them by day; it
  // is empty afterwards.
  std::vector<PlannedEntry> planned_;
  // Each count is the last number given to that kind; writeBill increments it, and credit notes
  // read the sale count.
  std::array<BillKind, 3> kinds_ = {BillKind{"sale", "INV-"}, BillKind{"purchase", "PUR-"},
                                    BillKind{"credit_note", "CN-"}};
};

}  // namespace

GeneratedShop generateFiveYearShop(Ledger& ledger, Date lastDay, int scale) {
  // Scales below 1 are treated as 1.
  return ShopWriter(ledger, lastDay, std::max(scale, 1)).run();
}

}  // namespace vk::bench
