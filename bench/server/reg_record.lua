-- POSTs record uploads from random seeded owners and counts the acknowledged ones (a bare number).
local owners = tonumber(os.getenv("BENCH_OWNERS") or "100000")
local threads = {}
function setup(thread)
  table.insert(threads, thread)
end
function init(args)
  acknowledged = 0
  refused = 0
end
function request()
  local owner = math.random(1, owners)
  local shipment = math.random(0, 7)
  local point = shipment * math.random(10, 99)
  local body = string.format(
    "&area_no=%d&stage_no=%d&point=%d&shipment=%d&point_record=%d&shipment_record=%d&status_info=2&ownerNo=%d&key=%032x",
    math.random(1, 6), math.random(1, 10), point, shipment, point, shipment, owner, owner)
  return wrk.format("POST", "/reg_record.php",
    {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
function response(status, headers, body)
  if status == 200 and string.match(body, "^%d+$") then
    acknowledged = acknowledged + 1
  else
    refused = refused + 1
  end
end
function done(summary, latency, requests)
  local a, r = 0, 0
  for _, t in ipairs(threads) do
    a = a + t:get("acknowledged")
    r = r + t:get("refused")
  end
  io.write(string.format("acknowledged %d\nrefused %d\n", a, r))
end
